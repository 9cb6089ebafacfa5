#include "platform/spreadsheet/workbook_file.h"
#include "platform/spreadsheet/xls/xls_workbook.h"
#include "xls_test_support.h"

#include <gtest/gtest.h>

using namespace quorvel::spreadsheet;
using namespace quorvel::spreadsheet::xls::testing;

namespace {

ReadOutcome readFixture(const QString& name, int columns = 4)
{
    return collectRows([&](const RowSink& sink) { return readFirstSheet(fixture(name), columns, sink); });
}

QStringList row(std::initializer_list<const char16_t*> texts)
{
    QStringList out;
    for (const char16_t* t : texts)
        out.append(QString::fromUtf16(t));
    return out;
}

struct Expected {
    const char* file;
    QList<QStringList> rows;
};

class FixtureRows : public ::testing::TestWithParam<Expected> {};

TEST_P(FixtureRows, GivesEveryRowAsTheImportSeesIt)
{
    const Expected& expected = GetParam();
    const ReadOutcome out = readFixture(QString::fromLatin1(expected.file));
    ASSERT_TRUE(out.result.ok) << out.result.error.toStdString();
    ASSERT_EQ(out.rows.size(), expected.rows.size());
    for (qsizetype r = 0; r < out.rows.size(); ++r)
        EXPECT_EQ(out.rows[r], expected.rows[r]) << "row " << r + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Xls, FixtureRows,
    ::testing::Values(
        // xlwt: numbers, leading zeros, Chinese, booleans, errors, dates, a
        // blank row, a row from column b, spaces, a tab; column e is not read.
        Expected{"values.xls",
                 {row({u"名称", u"联系方式", u"跟进记录", u"状态"}), row({u"张三", u"13800138000", u"0138001", u">>>"}),
                  row({u"TRUE", u"FALSE", u"#DIV/0!", u"#N/A"}),
                  row({u"2024-01-15", u"2024-01-15 13:45:30", u"3.5", u"-0.25"}), row({u"", u"", u"", u""}),
                  row({u"", u"12345", u"", u""}), row({u"   ", u"\u3000", u"", u""}), row({u"\t", u"", u"", u""})}},
        // Cached formula results, RK forms, MULRK, LABEL, RSTRING, blanks,
        // custom number formats.
        Expected{"formulas.xls",
                 {row({u"3", u"公式文本", u"TRUE", u"#REF!"}), row({u"", u"FALSE", u"#NAME?", u"2024-01-15"}),
                  row({u"1234", u"123.45", u"2.5", u"-7"}), row({u"", u"1", u"2", u"3"}),
                  row({u"label 标签", u"rich", u"", u""}), row({u"共享", u"", u"1.5", u"2024-01-15 12:00:00"}),
                  row({u"1E+20", u"0.3", u"#NULL!", u"#NUM!"}), row({u"#VALUE!", u"", u"", u""})}},
        // LibreOffice's writer, with the formula results it computed.
        Expected{"libreoffice.xls",
                 {row({u"名称", u"13800138000", u"0138001", u"3"}), row({u"abcd", u"TRUE", u"#DIV/0!", u"2024-01-15"}),
                  row({u"", u"0.1", u"名称x", u"   "}), row({u"", u"", u"", u""}),
                  row({u"", u"2", u"FALSE", u"#N/A"})}},
        // Formatting runs and phonetic data are skipped, also across CONTINUE.
        Expected{"rich_text.xls", {row({u"粗体 plain red", u"no runs", u"after", u""})}},
        Expected{"sst_continue.xls",
                 {row({u"rich富", u"phonetic", u"abc中文字", u"runs"}), row({u"start", u"", u"", u""})}},
        Expected{"date1904.xls", {row({u"1904-01-01", u"1924-01-01", u"7305", u""})}},
        Expected{"biff5_cp936.xls",
                 {row({u"名称", u"张三丰", u"", u""}), row({u"13800138000", u"2024-01-15", u"plain", u""})}},
        Expected{"two_sheets.xls", {row({u"first sheet", u"", u"", u""})}},
        Expected{"tab_order.xls", {row({u"tab 1", u"", u"", u""})}},
        Expected{"embedded_chart.xls", {row({u"before", u"", u"", u""}), row({u"after", u"", u"", u""})}},
        Expected{"empty_sheet.xls", {}}),
    [](const ::testing::TestParamInfo<Expected>& info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

TEST(XlsReader, ReadsStringsThatSpanContinueRecords)
{
    const ReadOutcome out = readFixture(QStringLiteral("long_strings.xls"), 2);
    ASSERT_TRUE(out.result.ok) << out.result.error.toStdString();
    ASSERT_EQ(out.rows.size(), 400);
    EXPECT_EQ(out.rows[0][0], QString(9000, QLatin1Char('a')));
    EXPECT_EQ(out.rows[0][1], QString(9000, QChar(0x957F)));
    EXPECT_EQ(out.rows[1][0], QString(4000, QLatin1Char('x')) + QChar(0x4E2D) + QString(4000, QLatin1Char('y')));
    for (int r = 2; r < 400; ++r)
        ASSERT_EQ(out.rows[r][0], QStringLiteral("row %1 ").arg(r) + QString(r % 50, QChar(0x5B57))) << r;
}

TEST(XlsReader, StopsAsSoonAsTheSinkSaysSo)
{
    int calls = 0;
    const IoResult result = readFirstSheet(fixture(QStringLiteral("values.xls")), 4, [&](const QStringList&) {
        return ++calls < 3;
    });
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(calls, 3);
}

TEST(XlsReader, GivesExactlyTheColumnsAsked)
{
    const ReadOutcome two = readFixture(QStringLiteral("values.xls"), 2);
    ASSERT_EQ(two.rows.size(), 8);
    EXPECT_EQ(two.rows[1], row({u"张三", u"13800138000"}));
    // Column e holds text only in row 8; asking for five columns brings it.
    const ReadOutcome five = readFixture(QStringLiteral("values.xls"), 5);
    EXPECT_EQ(five.rows[7], row({u"\t", u"", u"", u"", u"column e"}));
}

TEST(XlsReader, RowsPastTheLimitAreNotRead)
{
    ReadLimits limits;
    limits.maxRows = 3;
    const ReadOutcome out = collectRows([&](const RowSink& sink) {
        return xls::readFirstSheet(fixture(QStringLiteral("values.xls")), 4, sink, limits);
    });
    ASSERT_TRUE(out.result.ok);
    ASSERT_EQ(out.rows.size(), 3);
    EXPECT_EQ(out.rows[2][0], QStringLiteral("TRUE"));
}

TEST(XlsReader, ReadsTheSameFromMemory)
{
    const ReadOutcome fromFile = readFixture(QStringLiteral("formulas.xls"));
    const QByteArray bytes = fileBytes(fixture(QStringLiteral("formulas.xls")));
    const ReadOutcome fromMemory = collectRows(
        [&](const RowSink& sink) { return xls::readFirstSheetFromBytes(bytes, 4, sink, ReadLimits{}); });
    EXPECT_TRUE(fromMemory.result.ok);
    EXPECT_EQ(fromMemory.rows, fromFile.rows);
}

TEST(XlsReader, FacadeChoosesTheReaderByContentNotName)
{
    // A Compound File named .xlsx is a password-protected package.
    const IoResult encrypted = quorvel::spreadsheet::readFirstSheet(fixture(QStringLiteral("encrypted.xlsx")), 4,
                                                                   [](const QStringList&) { return true; });
    EXPECT_FALSE(encrypted.ok);
    EXPECT_TRUE(encrypted.error.contains(QStringLiteral("密码"))) << encrypted.error.toStdString();

    const ReadOutcome values = collectRows([](const RowSink& sink) {
        return quorvel::spreadsheet::readFirstSheet(fixture(QStringLiteral("values.xls")), 4, sink);
    });
    ASSERT_TRUE(values.result.ok);
    EXPECT_EQ(values.rows.size(), 8);
}

} // namespace
