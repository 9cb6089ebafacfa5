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
    out->record(biff::kDimensions, BiffBody()
                                       .u32(0)
                                       .u32(any ? quint32(m_rows) : 0)
                                       .u16(0)
                                       .u16(any ? quint16(m_columns) : 0)
                                       .u16(0));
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
    out->record(biff::kSetup, BiffBody()
                                  .u16(9)
                                  .u16(100)
                                  .u16(1)
                                  .u16(1)
                                  .u16(1)
                                  .u16(0x0044)
                                  .u16(600)
                                  .u16(600)
                                  .f64(0.5)
                                  .f64(0.5)
                                  .u16(1));
    const qsizetype defColWidth = out->size();
    out->record(biff::kDefColWidth, 8);
    return defColWidth;
}

// Returns where the block's DBCELL went. DBCELL points back at the first
// ROW record and at the first cell of each row, each cell offset counted from
// the one before (the first from the end of the first ROW record).
qsizetype XlsSheetWriter::writeBlock(BiffWriter* out, int firstRow, int endRow)
{
    constexpr qsizetype kRowRecordSize = 4 + 16;
    const qsizetype firstRowRecord = out->size();
    for (int r = firstRow; r < endRow; ++r)
        out->record(biff::kRow, BiffBody()
                                    .u16(quint16(r))
                                    .u16(0)
                                    .u16(quint16(m_columns))
                                    .u16(kDefaultRowHeight)
                                    .u16(0)
                                    .u16(0)
                                    .u16(0x0100)
                                    .u16(kDefaultCellXf));
    BiffBody dbCell;
    qsizetype previous = firstRowRecord + kRowRecordSize;
    for (int r = firstRow; r < endRow; ++r) {
        dbCell.u16(quint16(out->size() - previous));
        previous = out->size();
        for (int c = 0; c < m_columns; ++c) {
            const quint32 index = m_cells[size_t(r) * size_t(m_columns) + size_t(c)];
            BiffBody cell;
            cell.u16(quint16(r)).u16(quint16(c)).u16(XlsGlobalsWriter::kTextXf);
            if (index == kNoString) {
                out->record(biff::kBlank, cell);
            } else {
                out->record(biff::kLabelSst, cell.u32(index));
            }
        }
    }
    const qsizetype at = out->size();
    BiffBody record;
    record.u32(quint32(at - firstRowRecord));
    out->record(biff::kDbCell, record.bytes() + dbCell.bytes());
    return at;
}

} // namespace quorvel::spreadsheet::xls
