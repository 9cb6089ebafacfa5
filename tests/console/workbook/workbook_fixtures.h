#pragma once

// Real workbook files for the import and export tests, written and read back
// by independent tools (openpyxl for .xlsx, xlwt and xlrd for .xls).

#include "tests/support/table_rows.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quorvel::test {

// Rows of cells; a null QString is a cell the file does not hold, a text
// made by numberCell() a numeric cell, anything else a text cell.
using SheetRows = QList<QStringList>;

QString numberCell(const QString& digits);

// Writes a workbook whose first sheet holds `rows` (and a second sheet
// `second`, if any); the format follows the name. Empty on success, else why.
QString writeWorkbookFixture(const QString& path, const SheetRows& rows, const SheetRows& second = {});

struct SheetCell {
    QString text; // empty for an empty cell
    QString kind; // "text", "number" or "empty"
    QString format;
};

// The first sheet of a workbook, as the independent reader sees it; every
// row padded to the widest. `error` says why when it cannot be read.
QList<QList<SheetCell>> readWorkbookBack(const QString& path, QString* error = nullptr);

// The texts of readWorkbookBack(), empty cells as "".
SheetRows readTextsBack(const QString& path);

} // namespace quorvel::test
