// libFuzzer target: the whole .xls reading path on arbitrary bytes.
#include "platform/spreadsheet/xls/xls_workbook.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quorvel::spreadsheet;
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    ReadLimits limits;
    limits.maxPartBytes = 64 * 1024 * 1024;
    qint64 texts = 0;
    xls::readFirstSheetFromBytes(file, 4, [&](const QStringList& cells) {
        for (const QString& cell : cells)
            texts += cell.size();
        return true;
    }, limits);
    return 0;
}
