#pragma once

// The customer table's data rows (row 0, the header, left out) as lists of
// cell texts, read back or put in place of what the table holds.

#include "console/table/customer_table.h"

#include <QList>
#include <QStringList>

namespace quorvel::test {

inline QList<QStringList> dataRowsOf(const CustomerTable& table)
{
    QList<QStringList> rows;
    for (int r = 1; r < table.gridGetRowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < kCustomerColumnCount; ++c)
            cells.append(table.gridGetCell(r, c));
        rows.append(cells);
    }
    return rows;
}

inline void setDataRowsOf(CustomerTable& table, const QList<QStringList>& rows)
{
    table.gridSetRowCount(1);
    table.gridSetRowCount(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            table.gridSetCell(r + 1, c, rows[r][c]);
}

} // namespace quorvel::test
