/*
 * Builds fixed-width text rows from single cells and passes them to the sink in ascending order.
 * When the cells arrive row by row, put() holds one row and releases it once a later row shows up;
 * otherwise put() fills a hash that finish() walks at the end. A sink that returns false sets
 * m_stopped, which ends further delivery and the loop in readSheetRecords(). That loop calls
 * finish() at the sheet's own EOF, so an ordered sheet that breaks off may already have delivered
 * rows before the failure is reported.
 */
#include "platform/spreadsheet/xls/sheet_row_assembler.h"

#include "platform/spreadsheet/xls/biff_record_stream.h"
#include "platform/spreadsheet/xls/biff_records.h"
#include "platform/spreadsheet/xls/xls_errors.h"

#include <QtEndian>

#include <algorithm>

namespace quorvel::spreadsheet::xls {

SheetRowAssembler::SheetRowAssembler(int columns, int maxRows, bool rowsInOrder, const RowSink& sink)
    : m_columns(columns), m_maxRows(maxRows), m_rowsInOrder(rowsInOrder), m_sink(sink)
{
    for (int c = 0; c < m_columns; ++c)
        m_empty.append(QString());
    m_row = m_empty;
}

void SheetRowAssembler::deliver(const QStringList& cells)
{
    if (!m_stopped && !m_sink(cells))
        m_stopped = true;
}

// Hands out the held row and the empty rows up to `row`, which is then held.
void SheetRowAssembler::deliverThrough(quint32 row)
{
    deliver(m_row);
    // With row 2 held and a cell of row 5 arriving, row 2 goes out, then empty rows 3 and 4, and
    // row 5 becomes the held one.
    for (quint32 r = m_current + 1; r < row && !m_stopped; ++r)
        deliver(m_empty);
    m_row = m_empty;
    m_current = row;
}

void SheetRowAssembler::put(quint32 row, int column, QString text)
{
    if (m_stopped || column < 0 || column >= m_columns || qint64(row) >= m_maxRows)
        return;
    if (!m_rowsInOrder) {
        // Row and column share one 32-bit key, so both must stay below 65536: row 3, column 2
        // becomes 196610.
        m_cells.insert(row << 16 | quint32(column), std::move(text));
        m_rowCount = std::max(m_rowCount, row + 1);
        return;
    }
    // Starting at row 0 rather than at the first cell's row makes leading gaps come out as empty
    // rows.
    if (!m_any) {
        m_any = true;
        m_current = 0;
    }
    if (row > m_current)
        deliverThrough(row);
    else if (row < m_current)
        return; // the caller checked the order; a cell cannot go back
    m_row[column] = std::move(text);
}

bool SheetRowAssembler::finish()
{
    if (m_rowsInOrder) {
        // A sheet without cells delivers nothing, not even an empty row 0.
        if (m_any) {
            deliver(m_row);
            m_any = false;
        }
        return !m_stopped;
    }
    QStringList row;
    for (quint32 r = 0; r < m_rowCount && !m_stopped; ++r) {
        row.clear();
        for (int c = 0; c < m_columns; ++c)
            row.append(m_cells.value(r << 16 | quint32(c)));
        deliver(row);
    }
    m_cells.clear();
    m_rowCount = 0;
    return !m_stopped;
}

bool SheetRowAssembler::cellsInRowOrder(const QByteArray& stream, qsizetype from, bool (*cellRecord)(quint16 id))
{
    BiffRecordStream records(stream);
    records.seek(from);
    BiffRecord record;
    int depth = 1;
    quint16 last = 0;
    while (records.next(&record)) {
        if (biff::isBof(record.id)) {
            ++depth;
        } else if (record.id == biff::kEof) {
            if (--depth == 0)
                break;
        } else if (depth == 1 && record.size >= 2 && cellRecord(record.id)) {
            const quint16 row = qFromLittleEndian<quint16>(record.data);
            // Equal rows are fine; only a step back forces assembly in memory.
            if (row < last)
                return false;
            last = row;
        }
    }
    return true;
}

IoResult readSheetRecords(BiffRecordStream& records, SheetRowAssembler& rows, const SheetRecordHandler& handle)
{
    BiffRecord record;
    int depth = 1; // charts embedded in the sheet bring their own BOF .. EOF
    while (records.next(&record) && !rows.stopped()) {
        if (biff::isBof(record.id)) {
            ++depth;
        } else if (record.id == biff::kEof && --depth == 0) {
            // The result can be ignored, as a sink that stops during these last rows still means
            // success.
            rows.finish();
            return IoResult::success();
        } else if (IoResult handled = handle(record, depth > 1); !handled) {
            return handled;
        }
    }
    if (rows.stopped())
        return IoResult::success();
    return IoResult::failure(errors::corrupt(QStringLiteral("工作表数据不完整")));
}

} // namespace quorvel::spreadsheet::xls
