#pragma once

#include "platform/spreadsheet/sheet_io.h"

#include <QByteArray>

class QIODevice;

namespace quorvel::spreadsheet::xls {

// Writes one sheet of text cells as an Excel 97-2003 workbook: a BIFF8
// "Workbook" stream in a Compound File. Every cell has the text format "@";
// a non-empty text is a shared string, an empty one a formatted blank cell,
// which is what Excel itself keeps for a cell set to "".
class XlsWorkbookWriter {
public:
    XlsWorkbookWriter(int rows, int columns, const CellSource& cell);

    IoResult buildStream(QByteArray* stream) const;
    IoResult write(QIODevice* device) const;

private:
    int m_rows;
    int m_columns;
    const CellSource& m_cell;
};

} // namespace quorvel::spreadsheet::xls
