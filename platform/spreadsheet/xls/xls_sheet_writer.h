#pragma once

#include "platform/spreadsheet/xls/biff_writer.h"

#include <vector>

namespace quorvel::spreadsheet::xls {

// Writes the worksheet substream: settings, DIMENSIONS, the rows in blocks
// of 32 (ROW records, then their cells), WINDOW2.
class XlsSheetWriter {
public:
    static constexpr quint32 kNoString = 0xFFFFFFFF;

    // `cells` holds, row by row, each cell's index into the shared strings,
    // or kNoString for an empty cell.
    XlsSheetWriter(int rows, int columns, const std::vector<quint32>& cells);
    void write(BiffWriter* out);

private:
    void writeSettings(BiffWriter* out);
    void writeBlock(BiffWriter* out, int firstRow, int endRow);

    int m_rows;
    int m_columns;
    const std::vector<quint32>& m_cells;
};

} // namespace quorvel::spreadsheet::xls
