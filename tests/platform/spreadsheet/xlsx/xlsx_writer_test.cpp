/*
 * Writes workbooks and checks them from two sides: with the project's own reader and with openpyxl
 * in a Python process. The texts lie in one flat list, row after row, which textAt indexes for the
 * writer and readBack rebuilds for the comparison. Other tests check that a refused write leaves
 * the earlier file in place and that a failed save is reported. Each test works in a temporary
 * folder of its own.
 */
#include "platform/spreadsheet/workbook_file.h"
#include "platform/spreadsheet/xlsx/xlsx_workbook.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvel::spreadsheet {
namespace {

// The Python script in openpyxlCells has max_col=4 written into it, so both must change together.
constexpr int kColumns = 4;

// Four entries make a row, so the length must stay a multiple of four; the 28 entries give 7 rows.
// The sixth row is wholly empty, and several texts look like numbers, booleans, errors or formulas
// but must remain text.
const QStringList kTexts = {
    QStringLiteral("名称"),
    QStringLiteral("联系方式"),
    QStringLiteral("跟进记录"),
    QStringLiteral("状态"),
    QStringLiteral("张三"),
    QStringLiteral("0013800138000"),
    QStringLiteral("  spaced  "),
    QStringLiteral(">>>"),
    QString(),
    QStringLiteral("13800138000"),
    QStringLiteral("line\nbreak"),
    QStringLiteral("×"),
    QStringLiteral("\t"),
    QStringLiteral("=SUM(A1:A2)"),
    QStringLiteral("&<>\"'"),
    QStringLiteral("1E+20"),
    QStringLiteral("TRUE"),
    QStringLiteral("#DIV/0!"),
    QStringLiteral("😀 emoji"),
    QString(),
    QString(),
    QString(),
    QString(),
    QString(),
    QString(9000, QChar(0x957F)),
    QStringLiteral("2024-01-05"),
    QStringLiteral("0.10"),
    QStringLiteral("\u3000"),
};
// Has to stand after kTexts, because objects of one source file are initialized in the order of
// their definitions.
const int kRows = static_cast<int>(kTexts.size()) / kColumns;

QString textAt(const QStringList& texts, int row, int column)
{
    // Row 1, column 2 gives 1 * 4 + 2 = 6, the entry "  spaced  ".
    return texts.at(row * kColumns + column);
}

QStringList readBack(const QString& path)
{
    QStringList texts;
    const IoResult result = readFirstSheet(path, kColumns, [&](const QStringList& cells) {
        // Appending the cells flat gives the same layout as kTexts, and returning true carries the
        // reading past the empty row.
        texts += cells;
        return true;
    });
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    return texts;
}

// Every cell as openpyxl sees it: [value or null, number format], row by row.
QJsonArray openpyxlCells(const QString& path, int rows)
{
    const QString script = QStringLiteral(
        "import json, sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "ws = wb.worksheets[0]\n"
        "cells = [[c.value, c.number_format] for row in ws.iter_rows(min_row=1, max_row=int(sys.argv[2]),"
        " max_col=4) for c in row]\n"
        "print(json.dumps({'sheets': len(wb.worksheets), 'max_row': ws.max_row, 'cells': cells}))\n");
    QProcess python;
    // The arguments go to Python as a list without a shell, so the non-ASCII path needs no
    // quoting.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path, QString::number(rows)});
    // The checks are non-fatal because the function returns a value. If Python fails, the array
    // comes back empty and the caller's size check stops the test.
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonObject answer = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    EXPECT_EQ(answer.value(QStringLiteral("sheets")).toInt(), 1);
    EXPECT_EQ(answer.value(QStringLiteral("max_row")).toInt(), rows);
    return answer.value(QStringLiteral("cells")).toArray();
}

class XlsxWriter : public ::testing::Test {
protected:
    // Must be declared before m_path, whose initializer uses it. The folder is deleted along with
    // the fixture.
    QTemporaryDir m_folder;
    QString m_path = m_folder.filePath(QStringLiteral("客户.xlsx"));
};

TEST_F(XlsxWriter, EveryCellIsTextInTheTextFormatForOpenpyxlAndForUs)
{
    const IoResult written =
        writeWorkbook(m_path, kRows, kColumns, [](int row, int column) { return textAt(kTexts, row, column); });
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    EXPECT_EQ(sniffFormat(m_path), WorkbookFormat::Xlsx);
    EXPECT_EQ(readBack(m_path), kTexts);

    const QJsonArray cells = openpyxlCells(m_path, kRows);
    ASSERT_EQ(cells.size(), kTexts.size());
    for (qsizetype i = 0; i < kTexts.size(); ++i) {
        const QJsonArray cell = cells.at(i).toArray();
        const QJsonValue value = cell.at(0);
        // An empty text leaves a cell without a value, but the cell must still exist with the text
        // format "@", which is checked below for empty cells too.
        if (kTexts.at(i).isEmpty())
            EXPECT_TRUE(value.isNull()) << i;
        else
            EXPECT_EQ(value.toString(), kTexts.at(i)) << i << " " << kTexts.at(i).toStdString();
        EXPECT_EQ(cell.at(1).toString(), QStringLiteral("@")) << i;
    }
}

TEST_F(XlsxWriter, TextsXmlCannotCarryComeBackAsWritten)
{
    // XML 1.0 forbids the character 0x01, a parser turns a bare carriage return into a line feed,
    // and a literal _x0041_ would be read as the escape for "A". Each needs escaping on writing
    // and undoing on reading.
    const QStringList texts = {QStringLiteral("a\x01z"), QStringLiteral("cr\rhere"), QStringLiteral("_x0041_"),
                               QStringLiteral("_x005F_ and _xZZZZ_")};
    const IoResult written = writeWorkbook(m_path, 1, kColumns, [&](int, int column) { return texts.at(column); });
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    EXPECT_EQ(readBack(m_path), texts);
}

TEST_F(XlsxWriter, RefusesWhatAnXlsxSheetCannotHoldAndLeavesTheOldFile)
{
    ASSERT_TRUE(writeWorkbook(m_path, 1, 1, [](int, int) { return QStringLiteral("old"); }).ok);
    // One row more than the 1048576 a sheet can hold.
    const IoResult tooManyRows = writeWorkbook(m_path, 1048577, kColumns, [](int, int) { return QString(); });
    EXPECT_FALSE(tooManyRows.ok);
    EXPECT_TRUE(tooManyRows.error.contains(QStringLiteral("1048576"))) << tooManyRows.error.toStdString();

    // 32768 characters are one more than a cell can hold. Row and column count from zero, so the
    // message has to name B2.
    const IoResult tooLong = writeWorkbook(m_path, 2, 2, [](int row, int column) {
        return row == 1 && column == 1 ? QString(32768, QLatin1Char('x')) : QStringLiteral("ok");
    });
    EXPECT_FALSE(tooLong.ok);
    EXPECT_TRUE(tooLong.error.contains(QStringLiteral("B2"))) << tooLong.error.toStdString();

    QStringList cells;
    ASSERT_TRUE(readFirstSheet(m_path, 1, [&](const QStringList& row) {
                    cells += row;
                    return true;
                }).ok);
    EXPECT_EQ(cells, QStringList{QStringLiteral("old")});
    // Hidden files are counted too, so a temporary file left by a refused write would make this
    // fail.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(XlsxWriter, AFailureToSaveIsReportedFromTheClose)
{
    // libxlsxwriter touches the disk only when the workbook is closed.
    const IoResult result = xlsx::writeWorkbook(m_folder.filePath(QStringLiteral("missing/x.xlsx")), 1, 1,
                                                [](int, int) { return QStringLiteral("x"); });
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("无法保存"))) << result.error.toStdString();
}

} // namespace
} // namespace quorvel::spreadsheet
