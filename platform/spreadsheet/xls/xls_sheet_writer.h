#pragma once

#include "platform/spreadsheet/xls/biff_writer.h"

#include <vector>

namespace quorvel::spreadsheet::xls {

// Writes the worksheet substream: INDEX, the sheet settings, DIMENSIONS, the
// rows in blocks of 32 (ROW records, their cells, a DBCELL), WINDOW2. INDEX
// and DBCELL hold stream offsets that Excel uses to find rows, so they are
// filled in as the records they point at are written.
class XlsSheetWriter {
public:
    static constexpr quint32 kNoString = 0xFFFFFFFF;

    // `cells` holds, row by row, each cell's index into the shared strings,
    // or kNoString for an empty cell.
    XlsSheetWriter(int rows, int columns, const std::vector<quint32>& cells);
    void write(BiffWriter* out);

    // At most how many bytes write() adds for these cells.
    static qsizetype sizeBound(int rows, const std::vector<quint32>& cells);

private:
    // The bodies of ROW, LABELSST and BLANK, and the whole records with
    // their 4-byte header.
    static constexpr int kRowBody = 16, kLabelSstBody = 10, kBlankBody = 6;
    static constexpr qsizetype kRowRecordSize = 4 + kRowBody;
    static constexpr qsizetype kLabelSstSize = 4 + kLabelSstBody;
    static constexpr qsizetype kBlankSize = 4 + kBlankBody;

    qsizetype writeSettings(BiffWriter* out);
    qsizetype writeBlock(BiffWriter* out, int firstRow, int endRow);

    int m_rows;
    int m_columns;
    const std::vector<quint32>& m_cells;
};

} // namespace quorvel::spreadsheet::xls
