#pragma once

#include "platform/spreadsheet/sheet_io.h"

#include <QStringList>

namespace quorvel::spreadsheet::xlsx {

class ZipPackage;

// What the reader needs from the workbook part.
struct WorkbookPart {
    QStringList sheetRelationshipIds; // tab order
    bool date1904 = false;
};

IoResult readWorkbookPart(ZipPackage& package, const QString& partName, WorkbookPart& out);

// Whether an XML schema boolean reads true ("1" or "true").
bool isXmlTrue(const char* value);

} // namespace quorvel::spreadsheet::xlsx
