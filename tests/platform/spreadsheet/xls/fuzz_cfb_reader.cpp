// libFuzzer target: the Compound File container on arbitrary bytes.
#include "platform/spreadsheet/xls/cfb_reader.h"

#include <cstddef>
#include <cstdint>

// Reads whichever of four named streams an accepted input holds. Results are ignored, since a
// refusal is a normal outcome here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quorvel::spreadsheet;
    // fromRawData does not copy, so file is valid only as long as libFuzzer's buffer, which is
    // this call.
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    ReadLimits limits;
    limits.maxPartBytes = 64 * 1024 * 1024;
    xls::CfbReader reader(file, limits);
    if (!reader.open())
        return 0;
    for (const QString& name : {QStringLiteral("Workbook"), QStringLiteral("Book"),
                                QStringLiteral("EncryptionInfo"), QStringLiteral("\u0005SummaryInformation")}) {
        QByteArray stream;
        if (reader.hasStream(name))
            reader.readStream(name, &stream);
    }
    return 0;
}
