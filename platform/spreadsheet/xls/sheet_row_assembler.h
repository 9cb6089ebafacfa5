#pragma once

#include "platform/io_result.h"
#include "platform/spreadsheet/sheet_io.h"
#include "platform/spreadsheet/xls/biff_record_stream.h"

#include <QHash>
#include <QStringList>

#include <functional>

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

// Called for each record of a sheet but its BOF and EOF records; `nested`
// when it belongs to a substream inside the sheet (an embedded chart). A
// failure ends the reading with it.
using SheetRecordHandler = std::function<IoResult(const BiffRecord& record, bool nested)>;

// Reads a sheet from `records`, placed just after its BOF, to its EOF and
// then hands `rows` their end. Stops early, successfully, once the sink
// asked to stop; a sheet without its EOF is corrupt.
IoResult readSheetRecords(BiffRecordStream& records, SheetRowAssembler& rows, const SheetRecordHandler& handle);

} // namespace quorvel::spreadsheet::xls
