#pragma once

#include "platform/spreadsheet/sheet_io.h"

#include <vector>

namespace quorvel::spreadsheet::xlsx {

class ZipPackage;

// Which cell styles (the s attribute of a cell) show their number as a date.
class CellStyles {
public:
    IoResult read(ZipPackage& package, const QString& partName);
    bool isDate(qint64 styleIndex) const
    {
        return styleIndex >= 0 && styleIndex < static_cast<qint64>(m_isDate.size()) && m_isDate[styleIndex];
    }

private:
    std::vector<bool> m_isDate;
};

} // namespace quorvel::spreadsheet::xlsx
