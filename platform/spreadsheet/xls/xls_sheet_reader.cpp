/*
 * Decodes one worksheet substream into cell texts and hands them on as rows. read() checks the
 * BOF, scans ahead to learn whether the cells come row by row, and then lets readSheetRecords()
 * feed handle(), which turns each cell record into text for the assembler. The cell records start
 * alike, with the row at byte 0 and the column at byte 2. A formula with a string result takes two
 * records: readFormula() notes the place and the String record after it supplies the text. m_rows
 * points to a local of read() and is valid only during that call.
 */
#include "platform/spreadsheet/xls/xls_sheet_reader.h"

#include "platform/spreadsheet/cell_text.h"
#include "platform/spreadsheet/xls/biff_cell_values.h"
#include "platform/spreadsheet/xls/biff_continued_reader.h"
#include "platform/spreadsheet/xls/biff_records.h"
#include "platform/spreadsheet/xls/xls_errors.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace quorvel::spreadsheet::xls {

namespace {

// An .xls sheet has 256 columns; anything past them is not a real cell.
constexpr int kXlsColumns = 256;

// Has to list the cell records that handle() places by their own row. One left out would escape
// the order check, and the assembler drops a cell that goes back in a sheet taken as ordered.
bool isCellRecord(quint16 id)
{
    switch (id) {
    case biff::kLabelSst:
    case biff::kLabel:
    case biff::kRString:
    case biff::kNumber:
    case biff::kRk:
    case biff::kMulRk:
    case biff::kBoolErr:
    case biff::kFormula:
        return true;
    default:
        return false;
    }
}

} // namespace

// The stream and the globals are held by reference and must outlive the reader. The globals must
// already be filled, because the decoder takes its code page here.
XlsSheetReader::XlsSheetReader(const QByteArray& stream, const XlsGlobals& globals, int columns,
                               const ReadLimits& limits)
    : m_stream(stream),
      m_globals(globals),
      m_columns(std::min({columns, kXlsColumns, limits.maxColumns})),
      m_limits(limits),
      m_records(stream),
      m_decoder(globals.codepage)
{
}

IoResult XlsSheetReader::read(qint64 offset, const RowSink& sink)
{
    if (offset < 0)
        return IoResult::success(); // no worksheet at all: an empty sheet
    m_records.seek(qsizetype(std::min<qint64>(offset, m_stream.size())));
    BiffRecord record;
    if (!m_records.next(&record) || record.id != biff::kBof || record.size < 4
        || u16At(record.data + 2) != biff::kBofWorksheet)
        return IoResult::failure(errors::corrupt(QStringLiteral("找不到工作表数据")));
    // The scan uses a record stream of its own, so m_records stays just after the BOF for the real
    // pass.
    SheetRowAssembler rows(m_columns, m_limits.maxRows,
                           SheetRowAssembler::cellsInRowOrder(m_stream, m_records.position(), isCellRecord), sink);
    m_rows = &rows;
    // Cells of an embedded chart carry rows and columns too and would overwrite those of the
    // sheet. The handler reports success even for an unusable cell record, so one bad cell does
    // not end the reading.
    return readSheetRecords(m_records, rows, [this](const BiffRecord& r, bool nested) {
        if (!nested)
            handle(r);
        return IoResult::success();
    });
}

void XlsSheetReader::put(const char* data, QString text)
{
    m_rows->put(u16At(data), u16At(data + 2), std::move(text));
}

QString XlsSheetReader::numberText(double value, quint16 xf) const
{
    // An XF index past the table is no error; the value is then written as a plain number.
    if (xf < m_globals.xfFormats.size()) {
        const int format = m_globals.xfFormats[xf];
        if (isDateFormat(format, m_globals.formats.value(format)))
            return serialToIsoDate(value, m_globals.date1904);
    }
    return numberToText(value);
}

void XlsSheetReader::handle(const BiffRecord& r)
{
    switch (r.id) {
    case biff::kLabelSst:
        if (r.size >= 10) {
            // The index fills bytes 6 to 9, hence the size of 10. One past the table gives an
            // empty cell.
            const quint32 index = qFromLittleEndian<quint32>(r.data + 6);
            const auto& strings = m_globals.sharedStrings;
            put(r.data, index < strings.size() ? strings[index] : QString());
        }
        break;
    case biff::kLabel:
    case biff::kRString:
        if (r.size >= 8)
            put(r.data, readText(r, 6));
        break;
    case biff::kNumber:
        if (r.size >= 14)
            put(r.data, numberText(doubleAt(r.data + 6), u16At(r.data + 4)));
        break;
    case biff::kRk:
        if (r.size >= 10)
            put(r.data, numberText(rkValue(qFromLittleEndian<quint32>(r.data + 6)), u16At(r.data + 4)));
        break;
    case biff::kMulRk:
        readMulRk(r);
        break;
    case biff::kBoolErr:
        if (r.size >= 8)
            put(r.data, boolErrText(quint8(r.data[6]), r.data[7] != 0));
        break;
    case biff::kFormula:
        readFormula(r);
        break;
    case biff::kString:
        // Records between the formula and its string leave the flag alone. Clearing it here keeps
        // a second String record from replacing the text.
        if (m_stringPending && r.size >= 2)
            m_rows->put(m_pendingRow, m_pendingColumn, readText(r, 0));
        m_stringPending = false;
        break;
    default:
        break;
    }
}

void XlsSheetReader::readMulRk(const BiffRecord& r)
{
    if (r.size < 6)
        return;
    const quint16 row = u16At(r.data);
    const quint16 first = u16At(r.data + 2);
    // Four bytes of row and first column, six per entry (XF and RK value) and two for the last
    // column: a 24-byte record holds (24 - 6) / 6 = 3 cells.
    const int count = (r.size - 6) / 6;
    for (int i = 0; i < count && first + i <= 0xFFFF; ++i) {
        const char* entry = r.data + 4 + 6 * i;
        m_rows->put(row, first + i, numberText(rkValue(qFromLittleEndian<quint32>(entry + 2)), u16At(entry)));
    }
}

void XlsSheetReader::readFormula(const BiffRecord& r)
{
    // Without this, a formula whose String record never came could take the text meant for a later
    // one.
    m_stringPending = false;
    if (r.size < 20)
        return;
    const char* result = r.data + 6;
    QString text;
    switch (formulaResult(result, &text)) {
    case FormulaResult::Number:
        put(r.data, numberText(doubleAt(result), u16At(r.data + 4)));
        break;
    case FormulaResult::StringFollows:
        // Nothing is put yet, so the cell stays empty if no String record follows.
        m_stringPending = true;
        m_pendingRow = u16At(r.data);
        m_pendingColumn = u16At(r.data + 2);
        break;
    case FormulaResult::Text:
        put(r.data, std::move(text));
        break;
    }
}

QString XlsSheetReader::readText(const BiffRecord& r, int offset)
{
    QString text;
    if (m_globals.biff8) {
        // A BIFF8 string may run on into CONTINUE records, so the reader also gets the record
        // stream. A failed read is not reported.
        BiffContinuedReader reader(r, &m_records);
        bool tooLong = false;
        if (reader.skip(offset))
            reader.unicodeString(&text, m_limits.maxStringBytes, &tooLong);
        return text;
    }
    if (r.size < offset + 2)
        return text;
    // The stored length is capped by the bytes present: with offset 6, a 12-byte record gives 4 at
    // most.
    const int length = std::min<int>(u16At(r.data + offset), r.size - offset - 2);
    return m_decoder.decode(r.data + offset + 2, length);
}

} // namespace quorvel::spreadsheet::xls
