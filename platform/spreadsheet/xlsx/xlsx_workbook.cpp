#include "platform/spreadsheet/xlsx/xlsx_workbook.h"

namespace quorvel::spreadsheet::xlsx {

IoResult readFirstSheet(const QString&, int, const RowSink&, const ReadLimits&)
{
    return IoResult::failure(QStringLiteral("xlsx not supported yet"));
}

IoResult writeWorkbook(const QString&, int, int, const CellSource&)
{
    return IoResult::failure(QStringLiteral("xlsx not supported yet"));
}

} // namespace quorvel::spreadsheet::xlsx
