#pragma once

#include "platform/spreadsheet/sheet_io.h"

namespace quorvel::spreadsheet {

enum class WorkbookFormat { Xlsx, Xls, Unknown };

// The format is decided by the file's first bytes: a zip package is OOXML,
// a Compound File is BIFF, and so is the bare record stream of Excel
// 2.x-4.0. The name plays no part.
WorkbookFormat sniffFormat(const QString& path);

// Reads the first sheet (in tab order) of the workbook at `path`.
IoResult readFirstSheet(const QString& path, int columns, const RowSink& sink, const ReadLimits& limits = {});

// Writes one sheet of rows x columns text cells, every cell in the text
// number format "@". A name ending in ".xlsx" (any case) is written as OOXML,
// every other name as an Excel 97-2003 (BIFF8) workbook. The file is written
// under a temporary name in the target folder and renamed into place, so a
// failure leaves an existing file untouched.
IoResult writeWorkbook(const QString& path, int rows, int columns, const CellSource& cell);

// The most rows an .xls sheet holds (the header row included).
inline constexpr int kXlsMaxRows = 65536;

} // namespace quorvel::spreadsheet
