#pragma once

#include "platform/spreadsheet/sheet_io.h"

#include <QList>

namespace quorvel::spreadsheet::xlsx {

class ZipPackage;

// The workbook's shared string table: each entry's rich-text runs joined,
// its phonetic guide (rPh) left out.
class SharedStrings {
public:
    IoResult read(ZipPackage& package, const QString& partName, const ReadLimits& limits);
    qsizetype size() const { return m_strings.size(); }
    const QString& at(qsizetype index) const { return m_strings.at(index); }

private:
    QList<QString> m_strings;
};

} // namespace quorvel::spreadsheet::xlsx
