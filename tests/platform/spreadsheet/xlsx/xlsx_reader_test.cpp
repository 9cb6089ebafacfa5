/*
 * Reads prepared workbooks and compares the rows and the error text with what is expected. Most
 * tests go through readAll, which collects the rows from the reader's callback and pairs them with
 * the final result. Sound files are checked cell by cell, damaged ones by a fragment of their
 * message. Two tests call the xlsx namespace directly, once with bytes in memory and once with a
 * file that is no workbook.
 */
#include "fixture_path.h"
#include "platform/spreadsheet/workbook_file.h"
#include "platform/spreadsheet/xlsx/xlsx_workbook.h"

#include <QFile>

#include <gtest/gtest.h>

namespace quorvel::spreadsheet {
namespace {

using testing::fixturePath;
using Rows = std::vector<std::vector<std::string>>;

constexpr int kColumns = 4;

// Keeps the outcome beside the rows, since a reading that fails partway has already handed some
// out.
struct Reading {
    IoResult result;
    Rows rows;
};

// Collects every row the reader hands out, or stops at the first blank row
// the way the import does (only ASCII and full-width spaces are blank).
Reading readAll(const QString& path, bool stopAtBlankRow = false, const ReadLimits& limits = {})
{
    Reading reading;
    reading.result = readFirstSheet(
        path, kColumns,
        [&](const QStringList& cells) {
            // ASSERT_EQ returns without a value and cannot stand in a lambda that returns bool, so
            // the check is non-fatal.
            EXPECT_EQ(cells.size(), kColumns);
            // A tab is not removed here, so a row that holds just a tab does not count as blank.
            const QString joined = cells.join(QString()).remove(QLatin1Char(' ')).remove(QChar(0x3000));
            // Stopping comes before the row is stored, so the blank row never shows up in the
            // collected rows.
            if (stopAtBlankRow && joined.isEmpty())
                return false;
            std::vector<std::string> row;
            for (const QString& cell : cells)
                row.push_back(cell.toStdString());
            reading.rows.push_back(row);
            return true;
        },
        limits);
    return reading;
}

// 3000 characters of three UTF-8 bytes and "end" make 9003 bytes, which is above the 8000 that a
// case further down sets as maxStringBytes.
const std::string kLongText = [] {
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "长";
    return text + "end";
}();

TEST(XlsxReader, ReadsEveryKindOfValueAsExcelShowsIt)
{
    const Reading reading = readAll(fixturePath("good/values.xlsx"));
    ASSERT_TRUE(reading.result.ok) << reading.result.error.toStdString();
    // Blank cells are filled in up to four columns, spaces around a text stay, and a blank row in
    // the middle is handed out like the others when the callback reads on.
    const Rows expected = {
        {"名称", "联系方式", "跟进记录", "状态"},
        {"张三", "13800138000", "0013800138000", ">>>"},
        {"1.5", "0.3", "1E+20", "1.5E-07"},
        {"TRUE", "FALSE", "#DIV/0!", "  李四  "},
        {"2024-01-05", "2024-01-05 08:30:15", "2023-12-31", "12:00:00"},
        {"", "13912345678", "-42", ""},
        {"\t", "", "", ""},
        {"   ", "\u3000", "", ""},
        {kLongText, "x", "", "y"},
        {"", "", "", ""},
        {"after the blank row", "", "", ""},
    };
    EXPECT_EQ(reading.rows, expected);
}

TEST(XlsxReader, StopsAtTheBlankRowWithoutParsingFurther)
{
    // Row 3 is missing and the part is broken after row 5.
    const Reading stopped = readAll(fixturePath("good/stops_at_blank_row.xlsx"), true);
    // Success here shows that the reader stops at once when the callback returns false; had it
    // parsed on, it would have met the broken part and failed.
    ASSERT_TRUE(stopped.result.ok) << stopped.result.error.toStdString();
    EXPECT_EQ(stopped.rows, (Rows{{"r1", "", "", ""}, {"r2", "", "", ""}}));

    const Reading onward = readAll(fixturePath("good/stops_at_blank_row.xlsx"));
    EXPECT_FALSE(onward.result.ok);
    // Rows 1 to 5, with the missing row 3 as a blank one, arrive before the error. A caller must
    // therefore not take delivered rows as proof that the file is sound.
    EXPECT_EQ(onward.rows.size(), 5u);
}

TEST(XlsxReader, FollowsRelationshipsToTheFirstTabAndReadsCachedResults)
{
    // First tab has sheetId 3, a rooted, percent-encoded target and prefixed
    // element names; strings are shared (rich, phonetic, escaped) and inline.
    const Reading reading = readAll(fixturePath("good/crafted.xlsx"));
    ASSERT_TRUE(reading.result.ok) << reading.result.error.toStdString();
    // 45296 is the serial of 2024-01-05, so the fourth row shows the same day as a date and as a
    // bare number, depending on the cell's format.
    const Rows expected = {
        {"plain", "rich text joined", "line\rbreak_x0041_", "汉字"},
        {"plain!", "TRUE", "#DIV/0!", "27600276000"},
        {"inline", "13800138000", "inline rich", "0.3"},
        {"2024-01-05", "2024-01-05 12:00:00", "45296", "2024-01-05 08:30:00"},
        {"", "FALSE", "", "d5"},
    };
    EXPECT_EQ(reading.rows, expected);
}

TEST(XlsxReader, ReadsStrictPackagesAndPassesOverChartSheets)
{
    const Reading strict = readAll(fixturePath("good/strict.xlsx"));
    ASSERT_TRUE(strict.result.ok) << strict.result.error.toStdString();
    EXPECT_EQ(strict.rows, (Rows{{"1904-01-01", "strict", "", ""}}));

    // The workbook's date system has to reach the conversion of each serial: 2024-01-01 is 45292
    // in one system and 43830 in the other, so a mix-up shifts dates by 1462 days.
    const Reading mac = readAll(fixturePath("good/date1904.xlsx"));
    ASSERT_TRUE(mac.result.ok) << mac.result.error.toStdString();
    EXPECT_EQ(mac.rows, (Rows{{"2024-01-05", "7", "", ""}}));
}

TEST(XlsxReader, AnEmptySheetGivesNoRows)
{
    const Reading reading = readAll(fixturePath("good/empty.xlsx"));
    // A sheet without rows is a success with no callback, not an error.
    EXPECT_TRUE(reading.result.ok) << reading.result.error.toStdString();
    EXPECT_TRUE(reading.rows.empty());
}

TEST(XlsxReader, ReadsTheSamePackageFromMemory)
{
    QFile file(fixturePath("good/crafted.xlsx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    Rows rows;
    const IoResult result = xlsx::readFirstSheetFromMemory(data, kColumns,
                                                           [&](const QStringList& cells) {
                                                               rows.push_back({});
                                                               for (const QString& cell : cells)
                                                                   rows.back().push_back(cell.toStdString());
                                                               return true;
                                                           },
                                                           {});
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // Reading from memory must give the same rows as reading the file by its path, so the second
    // reading serves as the expected value.
    EXPECT_EQ(rows, readAll(fixturePath("good/crafted.xlsx")).rows);
}

// Changes one limit through a pointer to member and leaves the others at their defaults, so a case
// can be refused for that limit alone.
ReadLimits limitsWith(qint64 ReadLimits::*field, qint64 value)
{
    ReadLimits limits;
    limits.*field = value;
    return limits;
}

TEST(XlsxReader, RefusesDamagedAndHostileFilesWithAClearMessage)
{
    // The message is checked as well as the failure, so a file refused for another reason does not
    // pass. bomb.xlsx appears three times: by default it fails on an overlong text, but with a
    // part or total limit of 1 << 20, or 1048576 bytes, the unpacked size is refused first.
    const struct {
        const char* file;
        ReadLimits limits;
        const char* message;
    } cases[] = {
        {"hostile/truncated.xlsx", {}, "已损坏或不完整"},
        {"hostile/random.xlsx", {}, "不是Excel工作簿"},
        {"hostile/random_pk.xlsx", {}, "已损坏或不完整"},
        {"hostile/not_a_workbook.xlsx", {}, "找不到工作簿内容"},
        {"hostile/doctype.xlsx", {}, "文档类型声明"},
        {"hostile/encrypted_entry.xlsx", {}, "已加密"},
        {"hostile/row_beyond_limit.xlsx", {}, "行数超出上限"},
        {"hostile/column_beyond_limit.xlsx", {}, "列数超出上限"},
        {"hostile/rows_out_of_order.xlsx", {}, "顺序错乱"},
        {"hostile/bad_string_index.xlsx", {}, "编号无效"},
        {"hostile/bomb.xlsx", {}, "文字过长"},
        {"hostile/bomb_lying.xlsx", {}, "实际大小与声明不符"},
        {"hostile/bomb.xlsx", limitsWith(&ReadLimits::maxPartBytes, 1 << 20), "解压后超出上限"},
        {"hostile/bomb.xlsx", limitsWith(&ReadLimits::maxTotalBytes, 1 << 20), "解压后超出上限"},
        {"good/values.xlsx", limitsWith(&ReadLimits::maxEntries, 3), "部件过多"},
        {"good/crafted.xlsx", limitsWith(&ReadLimits::maxStrings, 2), "文字过多"},
        {"good/values.xlsx", limitsWith(&ReadLimits::maxStringBytes, 8000), "文字过长"},
        {"good/does_not_exist.xlsx", {}, "文件不存在"},
        {"hostile/long_attribute.xlsx", {}, "一个XML记号超过8 MB"},
    };
    for (const auto& c : cases) {
        // Blank rows must not end the reading here, or damage behind one would go unnoticed.
        const Reading reading = readAll(fixturePath(c.file), false, c.limits);
        EXPECT_FALSE(reading.result.ok) << c.file;
        EXPECT_TRUE(reading.result.error.contains(QString::fromUtf8(c.message)))
            << c.file << ": " << reading.result.error.toStdString();
    }
}

TEST(XlsxReader, LongTextsAndRunsOfBlanksAreNoOverlongToken)
{
    const Reading reading = readAll(fixturePath("good/long_runs.xlsx"));
    ASSERT_TRUE(reading.result.ok) << reading.result.error.toStdString();
    // Fatal, because the lines below index into the rows.
    ASSERT_EQ(reading.rows.size(), 2u);
    // 9 MB of text lies above the 8 MB allowed for one XML token, yet it has to pass: the token
    // limit hits a long attribute, not character data.
    EXPECT_EQ(reading.rows[0][0], std::string(9 * 1024 * 1024, 't'));
    EXPECT_EQ(reading.rows[1], (std::vector<std::string>{"", "after", "", ""}));
}

TEST(XlsxReader, RandomBytesReachingTheXlsxReaderAreRefused)
{
    // Goes past the general readFirstSheet, which turns this file away as no Excel workbook, to
    // show that the xlsx reader itself also fails with a message.
    const IoResult result = xlsx::readFirstSheet(fixturePath("hostile/random.xlsx"), kColumns,
                                                 [](const QStringList&) { return true; }, {});
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
}

} // namespace
} // namespace quorvel::spreadsheet
