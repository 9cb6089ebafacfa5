#include "platform/spreadsheet/xlsx/xlsx_workbook.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using quorvel::IoResult;
using namespace quorvel::spreadsheet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Smaller limits than the console's keep each run short; the checks are the same.
    ReadLimits limits;
    limits.maxPartBytes = 16 * 1024 * 1024;
    limits.maxTotalBytes = 32 * 1024 * 1024;
    limits.maxStrings = 100000;
    limits.maxStringBytes = 1024 * 1024;
    limits.maxRows = 200000;

    const QByteArray package =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Half the inputs stop at the first blank row as the import does, half read on.
    const bool stopAtBlank = size % 2 == 0;
    const IoResult result = xlsx::readFirstSheetFromMemory(
        package, 4,
        [&](const QStringList& cells) {
            if (cells.size() != 4)
                std::abort();
            return !(stopAtBlank && cells.join(QString()).trimmed().isEmpty());
        },
        limits);
    if (!result.ok && result.error.isEmpty())
        std::abort();
    return 0;
}
