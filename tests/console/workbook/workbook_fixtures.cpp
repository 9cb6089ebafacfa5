/*
 * Turns rows of strings into workbook files and back by running a Python script as a child
 * process, so that the program's own spreadsheet code never checks itself. Rows go to the script
 * as JSON on its standard input, and cells come back as JSON on its standard output. A failed run
 * yields an error text and no data.
 */
#include "workbook_fixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace quorvel::test {
namespace {

// The leading control character keeps an ordinary text cell from being taken for a number.
const QString kNumberMark = QStringLiteral("\x01number:");

QString toolPath()
{
    // The test environment must set this variable to the source folder, or the script is not
    // found.
    return qEnvironmentVariable("QUORVEL_SOURCE_DIR") + QStringLiteral("/tests/console/workbook/workbook_tool.py");
}

// Runs the tool; its standard output, or an error text in `error`.
QByteArray runTool(const QStringList& arguments, const QByteArray& input, QString& error)
{
    QProcess tool;
    tool.start(QStringLiteral("/usr/bin/python3"), QStringList{toolPath()} + arguments);
    if (!tool.waitForStarted(10000)) {
        error = QStringLiteral("python3 did not start");
        return {};
    }
    tool.write(input);
    // Closing the channel signals the end of the input; a script that reads to the end would
    // otherwise wait until the timeout.
    tool.closeWriteChannel();
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        error = QStringLiteral("workbook_tool %1 failed: %2")
                    .arg(arguments.join(u' '), QString::fromUtf8(tool.readAllStandardError()));
        return {};
    }
    return tool.readAllStandardOutput();
}

QJsonArray toJson(const SheetRows& rows)
{
    QJsonArray sheet;
    for (const QStringList& row : rows) {
        QJsonArray cells;
        for (const QString& cell : row) {
            // Null and empty differ here: a null string becomes a JSON null, while "" becomes a
            // text cell. A marked string such as numberCell("139") loses its mark and becomes the
            // number 139.
            if (cell.isNull())
                cells.append(QJsonValue::Null);
            else if (cell.startsWith(kNumberMark))
                cells.append(cell.mid(kNumberMark.size()).toDouble());
            else
                cells.append(cell);
        }
        sheet.append(cells);
    }
    return sheet;
}

} // namespace

QString numberCell(const QString& digits)
{
    return kNumberMark + digits;
}

QString writeWorkbookFixture(const QString& path, const SheetRows& rows, const SheetRows& second)
{
    QJsonArray sheets{toJson(rows)};
    if (!second.isEmpty())
        sheets.append(toJson(second));
    QString error;
    runTool({QStringLiteral("write"), path},
            QJsonDocument(QJsonObject{{QStringLiteral("sheets"), sheets}}).toJson(), error);
    return error;
}

QList<QList<SheetCell>> readWorkbookBack(const QString& path, QString* error)
{
    QString failure;
    const QByteArray out = runTool({QStringLiteral("read"), path}, {}, failure);
    if (error)
        *error = failure;
    QList<QList<SheetCell>> rows;
    // After a failed run the output is empty, which parses to no rows at all; only the error text
    // tells that apart from an empty sheet.
    const QJsonArray sheet = QJsonDocument::fromJson(out).object().value(QStringLiteral("rows")).toArray();
    qsizetype width = 0;
    for (const QJsonValue& rowValue : sheet) {
        QList<SheetCell> row;
        for (const QJsonValue& cellValue : rowValue.toArray()) {
            const QJsonObject cell = cellValue.toObject();
            row.append({cell.value(QStringLiteral("v")).toString(), cell.value(QStringLiteral("t")).toString(),
                        cell.value(QStringLiteral("f")).toString()});
        }
        width = std::max(width, row.size());
        rows.append(row);
    }
    // The width is known only after the last row is read, hence a second pass. With rows of two
    // and four cells, the first gains two empty ones.
    for (QList<SheetCell>& row : rows) {
        while (row.size() < width)
            row.append({QString(), QStringLiteral("empty"), QString()});
    }
    return rows;
}

SheetRows readTextsBack(const QString& path)
{
    SheetRows texts;
    for (const QList<SheetCell>& row : readWorkbookBack(path)) {
        QStringList cells;
        for (const SheetCell& cell : row)
            cells.append(cell.text.isNull() ? QStringLiteral("") : cell.text);
        texts.append(cells);
    }
    return texts;
}

} // namespace quorvel::test
