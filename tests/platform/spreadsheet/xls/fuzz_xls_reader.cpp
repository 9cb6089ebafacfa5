// libFuzzer target: the whole .xls reading path on arbitrary bytes. Input
// that opens neither a Compound File nor an Excel 2.x-4.0 stream is read a
// second time behind a BIFF2, BIFF3 or BIFF4 worksheet BOF, so the reader
// of those record streams sees every input too.
#include "platform/spreadsheet/xls/xls_workbook.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

void readAll(const QByteArray& file)
{
    using namespace quorvel::spreadsheet;
    ReadLimits limits;
    limits.maxPartBytes = 64 * 1024 * 1024;
    qint64 texts = 0;
    xls::readFirstSheetFromBytes(
        file, 4,
        [&](const QStringList& cells) {
            for (const QString& cell : cells)
                texts += cell.size();
            return true;
        },
        limits);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    readAll(file);
    if (file.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0")) || quorvel::spreadsheet::xls::isOldBiffFile(file))
        return 0;
    static const char kBofs[3][10] = {
        {0x09, 0x00, 0x04, 0x00, 0x02, 0x00, 0x10, 0x00},             // BIFF2 worksheet
        {0x09, 0x02, 0x06, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00}, // BIFF3 worksheet
        {0x09, 0x04, 0x06, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00}, // BIFF4 worksheet
    };
    const int kind = size > 0 ? data[0] % 3 : 0;
    readAll(QByteArray(kBofs[kind], kind == 0 ? 8 : 10) + file);
    return 0;
}
