#pragma once

#include <QHash>
#include <QString>

#include <vector>

namespace quorvel::spreadsheet::xls {

// What the workbook globals tell about reading the cells of a sheet.
struct XlsGlobals {
    bool biff8 = true;
    int codepage = 1252;
    bool date1904 = false;
    QHash<int, QString> formats;    // number format id -> format code
    std::vector<quint16> xfFormats; // XF index -> number format id
    std::vector<QString> sharedStrings;
    qint64 firstSheetOffset = -1; // stream offset of the first worksheet's BOF
};

} // namespace quorvel::spreadsheet::xls
