/*
 * Locates fixtures and scripts in the source tree, gathers the rows of a read together with its
 * result, and runs external commands for the xls tests. The paths build on the QUORVEL_SOURCE_DIR
 * environment variable, which has to be set before the tests run.
 */
#pragma once

#include "platform/spreadsheet/sheet_io.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace quorvel::spreadsheet::xls::testing {

inline QString sourceDir()
{
    return QString::fromLocal8Bit(std::getenv("QUORVEL_SOURCE_DIR"));
}

inline QString fixture(const QString& name)
{
    return sourceDir() + QStringLiteral("/tests/platform/spreadsheet/xls/fixtures/") + name;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // An unreadable path gives the same empty array as an empty file, so emptiness is the only
    // sign of failure.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct ReadOutcome {
    IoResult result;
    QList<QStringList> rows;
};

template <typename Reader>
ReadOutcome collectRows(Reader read)
{
    ReadOutcome out;
    // The sink accepts each row, so it does not stop the read early. Rows delivered before an
    // error stay in out.
    out.result = read([&](const QStringList& cells) {
        out.rows.append(cells);
        return true;
    });
    return out;
}

// Runs a command and gives what it printed on standard output.
inline QByteArray runCommand(const QString& command, int* exitCode)
{
    QByteArray output;
    FILE* pipe = popen(command.toLocal8Bit().constData(), "r");
    if (!pipe) {
        *exitCode = -1;
        return output;
    }
    char buffer[65536];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, qsizetype(n));
    const int status = pclose(pipe);
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

inline QString toolPath(const QString& script)
{
    return sourceDir() + QStringLiteral("/tests/platform/spreadsheet/xls/") + script;
}

} // namespace quorvel::spreadsheet::xls::testing
