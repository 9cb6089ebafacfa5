#include "platform/spreadsheet/xls/xls_workbook.h"

namespace quorvel::spreadsheet::xls {

IoResult readFirstSheet(const QString&, int, const RowSink&, const ReadLimits&)
{
    return IoResult::failure(QStringLiteral("xls not supported yet"));
}

IoResult writeWorkbook(const QString&, int, int, const CellSource&)
{
    return IoResult::failure(QStringLiteral("xls not supported yet"));
}

} // namespace quorvel::spreadsheet::xls
