#pragma once

#include "platform/spreadsheet/sheet_io.h"

#include <QHash>
#include <QStringList>

namespace quorvel::spreadsheet::xls {

// Turns the cells of a sheet, as the records bring them, into the rows the
// sink expects: rows 0 .. last in order, each `columns` texts, a row the
// file skips as empty texts, nothing after the last row that holds a cell.
//
// BIFF writers put the cells row by row, so a row is complete as soon as a
// cell of a later row arrives: it goes to the sink then and only one row is
// held. A file whose cells go back to an earlier row (the caller finds out
// before reading) is assembled whole and handed out at the end.
class SheetRowAssembler {
public:
    SheetRowAssembler(int columns, int maxRows, bool rowsInOrder, const RowSink& sink);

    // A later cell at the same place replaces the earlier one; a cell at or
    // past `columns` or `maxRows` is dropped.
    void put(quint32 row, int column, QString text);
    // Hands out what is still held; false when the sink asked to stop.
    bool finish();
    // The sink asked to stop: reading can end.
    bool stopped() const { return m_stopped; }

    // Whether the cell records of a substream, from `from` (just after its
    // BOF) to its EOF, come row by row. Records of nested substreams
    // (embedded charts) are passed over; `cellRecord` tells which ids are
    // cells, whose first field is the row.
    static bool cellsInRowOrder(const QByteArray& stream, qsizetype from, bool (*cellRecord)(quint16 id));

private:
    void deliverThrough(quint32 row);
    void deliver(const QStringList& cells);

    int m_columns;
    int m_maxRows;
    bool m_rowsInOrder;
    const RowSink& m_sink;
    bool m_stopped = false;
    bool m_any = false;
    quint32 m_current = 0; // the row held in m_row
    QStringList m_row;
    QStringList m_empty;
    QHash<quint32, QString> m_cells; // out-of-order files only
    quint32 m_rowCount = 0;
};

} // namespace quorvel::spreadsheet::xls
