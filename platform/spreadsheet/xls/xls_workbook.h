#pragma once

#include "platform/spreadsheet/sheet_io.h"

#include <QByteArray>

namespace quorvel::spreadsheet::xls {

// Reads the first worksheet in tab order of a BIFF8 (Excel 97-2003) or BIFF5
// (Excel 5.0/95) workbook, or the worksheet of an Excel 2.x-4.0 file (BIFF2,
// BIFF3, BIFF4; a BIFF4 workbook gives its first worksheet). Rows run from 1 to the last row that holds a cell
// in the columns asked for. A password-protected workbook, encrypted .xls or
// OOXML package alike, gives an error saying so.
IoResult readFirstSheet(const QString& path, int columns, const RowSink& sink, const ReadLimits& limits);

// Writes rows x columns text cells in the text format "@" as a BIFF8
// workbook with one sheet, "Sheet1". At most 65,536 rows, 256 columns and
// 32,767 characters a cell, as Excel 97-2003 allows.
IoResult writeWorkbook(const QString& path, int rows, int columns, const CellSource& cell);

// Whether a file that starts with `head` (only its first 8 are read) is an Excel
// 2.x-4.0 worksheet or workbook, a record stream with no Compound File.
bool isOldBiffFile(const QByteArray& head);

// The same reading, from the bytes of a whole file held in memory.
IoResult readFirstSheetFromBytes(const QByteArray& file, int columns, const RowSink& sink,
                                 const ReadLimits& limits);

} // namespace quorvel::spreadsheet::xls
