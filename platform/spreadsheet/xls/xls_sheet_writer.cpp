#include "platform/spreadsheet/xls/xls_sheet_writer.h"

#include "platform/spreadsheet/xls/biff_records.h"
#include "platform/spreadsheet/xls/xls_globals_writer.h"

#include <algorithm>

namespace quorvel::spreadsheet::xls {

namespace {

constexpr int kRowsPerBlock = 32;
constexpr quint16 kDefaultRowHeight = 0x00FF; // twips
constexpr quint16 kDefaultCellXf = 15;

} // namespace

XlsSheetWriter::XlsSheetWriter(int rows, int columns, const std::vector<quint32>& cells)
    : m_rows(rows), m_columns(columns), m_cells(cells)
{
}

qsizetype XlsSheetWriter::sizeBound(int rows, const std::vector<quint32>& cells)
{
    constexpr qsizetype kSettings = 1024;
    const qsizetype blocks = (qsizetype(rows) + kRowsPerBlock - 1) / kRowsPerBlock;
    // Per block an INDEX entry and a DBCELL head, per row a ROW record and
    // its DBCELL offset; every cell counted at the larger LABELSST size.
    return kSettings + blocks * (4 + 8) + qsizetype(rows) * (kRowRecordSize + 2)
           + qsizetype(cells.size()) * kLabelSstSize;
}

void XlsSheetWriter::write(BiffWriter* out)
{
    out->record(biff::kBof, BiffBody::bof(biff::kBofWorksheet));
    const bool any = m_rows > 0 && m_columns > 0;
    const int blocks = any ? (m_rows + kRowsPerBlock - 1) / kRowsPerBlock : 0;
    const qsizetype indexAt = out->size() + 4;
    BiffBody index;
    index.u32(0).u32(0).u32(any ? quint32(m_rows) : 0).u32(0);
    for (int b = 0; b < blocks; ++b)
        index.u32(0);
    out->record(biff::kIndex, index);

    out->patchU32(indexAt + 12, quint32(writeSettings(out)));
    out->record(biff::kDimensions,
                BiffBody().u32(0).u32(any ? quint32(m_rows) : 0).u16(0).u16(any ? quint16(m_columns) : 0).u16(0));
    for (int b = 0; b < blocks; ++b) {
        const int first = b * kRowsPerBlock;
        const qsizetype dbCell = writeBlock(out, first, std::min(m_rows, first + kRowsPerBlock));
        out->patchU32(indexAt + 16 + 4 * b, quint32(dbCell));
    }
    // Grid lines, headings, zeros, default colours, outline symbols; the
    // sheet selected and shown in page-break-free normal view.
    out->record(biff::kWindow2, BiffBody().u16(0x06B6).u16(0).u16(0).u16(0x0040).u16(0).u16(0).u16(0).u32(0));
    out->empty(biff::kEof);
}

// Returns where DEFCOLWIDTH went, which INDEX records.
qsizetype XlsSheetWriter::writeSettings(BiffWriter* out)
{
    out->record(biff::kCalcMode, 1);
    out->record(biff::kCalcCount, 100);
    out->record(biff::kRefMode, 1);
    out->record(biff::kIteration, 0);
    out->record(biff::kDelta, BiffBody().f64(0.001));
    out->record(biff::kSaveRecalc, 1);
    out->record(biff::kPrintHeaders, 0);
    out->record(biff::kPrintGridlines, 0);
    out->record(biff::kGridSet, 1);
    out->record(biff::kGuts, BiffBody().u16(0).u16(0).u16(0).u16(0));
    out->record(biff::kDefaultRowHeight, BiffBody().u16(0).u16(kDefaultRowHeight));
    out->record(biff::kWsBool, 0x04C1);
    out->empty(biff::kHeader);
    out->empty(biff::kFooter);
    out->record(biff::kHCenter, 0);
    out->record(biff::kVCenter, 0);
    // A4, 100 %, no printer settings stored; half-inch header and footer.
    out->record(
        biff::kSetup,
        BiffBody().u16(9).u16(100).u16(1).u16(1).u16(1).u16(0x0044).u16(600).u16(600).f64(0.5).f64(0.5).u16(1));
    const qsizetype defColWidth = out->size();
    out->record(biff::kDefColWidth, 8);
    return defColWidth;
}

// Returns where the block's DBCELL went. DBCELL points back at the first
// ROW record and at the first cell of each row, each cell offset counted from
// the one before (the first from the end of the first ROW record).
qsizetype XlsSheetWriter::writeBlock(BiffWriter* out, int firstRow, int endRow)
{
    const int rows = endRow - firstRow;
    const quint32* cells = m_cells.data() + size_t(firstRow) * size_t(m_columns);
    qsizetype cellBytes = 0;
    for (qsizetype i = 0; i < qsizetype(rows) * m_columns; ++i)
        cellBytes += cells[i] == kNoString ? kBlankSize : kLabelSstSize;
    const qsizetype dbCellSize = 4 + 4 + 2 * qsizetype(rows);

    // The whole block in one piece: ROW records, the cells, the DBCELL.
    const qsizetype firstRowRecord = out->size();
    char* const start = out->space(rows * kRowRecordSize + cellBytes + dbCellSize);
    char* p = start;
    for (int r = firstRow; r < endRow; ++r) {
        p = BiffWriter::head(p, biff::kRow, kRowBody);
        p = BiffWriter::u16(p, quint16(r));
        p = BiffWriter::u16(p, 0);
        p = BiffWriter::u16(p, quint16(m_columns));
        p = BiffWriter::u16(p, kDefaultRowHeight);
        p = BiffWriter::u32(p, 0);
        p = BiffWriter::u16(p, 0x0100);
        p = BiffWriter::u16(p, kDefaultCellXf);
    }
    char* const cellsStart = p;
    const qsizetype cellsEnd = rows * kRowRecordSize + cellBytes;
    char* dbCell = start + cellsEnd;
    dbCell = BiffWriter::head(dbCell, biff::kDbCell, quint16(dbCellSize - 4));
    dbCell = BiffWriter::u32(dbCell, quint32(cellsEnd));
    // Each row's first cell, from the one before (the first from the end of the first ROW record).
    const char* previous = start + kRowRecordSize;
    p = cellsStart;
    for (int r = firstRow; r < endRow; ++r) {
        dbCell = BiffWriter::u16(dbCell, quint16(p - previous));
        previous = p;
        for (int c = 0; c < m_columns; ++c) {
            const quint32 index = *cells++;
            const bool blank = index == kNoString;
            p = BiffWriter::head(p, blank ? biff::kBlank : biff::kLabelSst, blank ? kBlankBody : kLabelSstBody);
            p = BiffWriter::u16(p, quint16(r));
            p = BiffWriter::u16(p, quint16(c));
            p = BiffWriter::u16(p, XlsGlobalsWriter::kTextXf);
            if (!blank)
                p = BiffWriter::u32(p, index);
        }
    }
    return firstRowRecord + cellsEnd;
}

} // namespace quorvel::spreadsheet::xls
