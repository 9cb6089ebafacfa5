#pragma once

#include "platform/io_result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace quorvel::companion {

// The phone's list of calls, each kept as the record text that a statistics
// run sends: "YYYY-MM-DD HH:MM:SS NUMBER,SECONDS". The console cuts a record
// at the next "呼" and reads the duration after the last ",", so a record
// must hold no "呼" and must end with its seconds.
class CallLog {
public:
    static QString formatRecord(const QDateTime& start, const QString& number, int seconds);
    // The number as a record can hold it: "呼" and control characters
    // (line ends from a copied cell, for one) become "?".
    static QString cleanNumber(const QString& number);

    void append(const QString& record);
    // Appends the records of a UTF-8 file, one a line; blank lines are
    // skipped. Nothing is appended when the file cannot be used; the result
    // says why.
    IoResult loadFile(const QString& path);
    const QStringList& records() const { return m_records; }

private:
    QStringList m_records;
};

} // namespace quorvel::companion
