#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace quorvel::spreadsheet::xls {

// Writes a version 3 Compound File (512-byte sectors) whose root storage
// holds one stream. Streams under the 4096-byte mini-stream cutoff are
// padded with zeros up to it, as Excel does, so everything lives in regular
// sectors. Past 109 allocation-table sectors the table is continued in
// DIFAT sectors.
class CfbWriter {
public:
    static bool write(QIODevice* device, const QString& streamName, const QByteArray& stream);
    // The same, into memory.
    static QByteArray build(const QString& streamName, const QByteArray& stream);
};

} // namespace quorvel::spreadsheet::xls
