#pragma once

#include "platform/spreadsheet/sheet_io.h"

namespace quorvel::spreadsheet::xlsx {

// Writes rows x columns text cells to one sheet with libxlsxwriter, row by
// row, so memory stays flat however many rows there are.
IoResult writeTextSheet(const QString& path, int rows, int columns, const CellSource& cell);

} // namespace quorvel::spreadsheet::xlsx
