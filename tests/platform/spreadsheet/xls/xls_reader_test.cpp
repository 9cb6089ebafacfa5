#include "platform/spreadsheet/workbook_file.h"
#include "platform/spreadsheet/xls/xls_workbook.h"
#include "xls_test_support.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using quorvel::IoResult;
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

const QList<QStringList> kOldSheet = {row({u"Name", u"Value", u"Note", u""}),
                                      row({u"Café Müller", u"3.25", u"42", u""}),
                                      row({u"TRUE", u"#DIV/0!", u"7.5", u""}),
                                      row({u"ok text", u"2024-01-15", u"naïve", u""}),
                                      row({u"", u"", u"", u""}),
                                      row({u"after blank", u"", u"0", u""})};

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
                 {row({u"名称", u"联系方式", u"跟进记录", u"状态"}),
                  row({u"张三", u"13800138000", u"0138001", u">>>"}), row({u"TRUE", u"FALSE", u"#DIV/0!", u"#N/A"}),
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
                 {row({u"名称", u"13800138000", u"0138001", u"3"}),
                  row({u"abcd", u"TRUE", u"#DIV/0!", u"2024-01-15"}), row({u"", u"0.1", u"名称x", u"   "}),
                  row({u"", u"", u"", u""}), row({u"", u"2", u"FALSE", u"#N/A"})}},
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
        Expected{"empty_sheet.xls", {}},
        // Excel 2.x-4.0 record streams: texts in code page 1252, a number,
        // an integer, a truth value, an error, formulas with a cached number
        // and a cached text, a date, a row of blank cells only.
        Expected{"biff2.xls", kOldSheet}, Expected{"biff3.xls", kOldSheet}, Expected{"biff4.xls", kOldSheet},
        // A workspace of two sheets gives the first.
        Expected{"biff4_workbook.xls", kOldSheet}, Expected{"biff4_in_cfb.xls", kOldSheet},
        // Every text ends in a letter the code page 1258 converter holds back.
        Expected{"biff5_cp1258.xls",
                 {row({u"Format", u"Value", u"m/d/yyyy", u""}), row({u"Hà Nam", u"Đà Lat", u"x", u""})}},
        // Cells written column by column still come out row by row.
        Expected{"biff3_column_order.xls",
                 {row({u"r0c0", u"r0c1", u"r0c2", u""}), row({u"r1c0", u"r1c1", u"r1c2", u""}),
                  row({u"r2c0", u"r2c1", u"r2c2", u""}), row({u"r3c0", u"r3c1", u"r3c2", u""})}}),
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

TEST(XlsReader, RowBlocksThatComeOutOfOrderArriveInOrder)
{
    // The rows 33-64 come first in the file, then 1-32, then one more cell of row 1.
    const ReadOutcome out = readFixture(QStringLiteral("cells_out_of_order.xls"), 2);
    ASSERT_TRUE(out.result.ok) << out.result.error.toStdString();
    ASSERT_EQ(out.rows.size(), 64);
    EXPECT_EQ(out.rows[0], row({u"1", u"-1"}));
    for (int r = 1; r < 64; ++r)
        ASSERT_EQ(out.rows[r], QStringList({QString::number(r + 1), QString()})) << r;
}

TEST(XlsReader, HandsRowsOutBeforeTheSheetEnds)
{
    // A sheet cut off before its EOF fails, but only after the rows already
    // complete went out: they are not all held until the end.
    QByteArray bytes = fileBytes(fixture(QStringLiteral("biff3.xls")));
    ASSERT_FALSE(bytes.isEmpty());
    bytes.chop(4); // the EOF record
    QList<QStringList> rows;
    const IoResult result = xls::readFirstSheetFromBytes(
        bytes, 4,
        [&](const QStringList& cells) {
            rows.append(cells);
            return true;
        },
        ReadLimits{});
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("已损坏或不完整"))) << result.error.toStdString();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[3], kOldSheet[3]);
}

TEST(XlsReader, OldFormatRecordWithoutCodeLeavesDatesToTheOldBuiltInList)
{
    // Excel 2.x-4.0 number their built-in dates 12 to 20, later versions 14
    // to 22: a FORMAT record with no code must not bring in the later list.
    const auto record = [](quint16 id, const QByteArray& body) {
        QByteArray r(4, '\0');
        qToLittleEndian(id, r.data());
        qToLittleEndian(quint16(body.size()), r.data() + 2);
        return r + body;
    };
    const auto number2 = [&](quint16 column, quint8 format, double value) {
        QByteArray body(15, '\0');
        qToLittleEndian(column, body.data() + 2);
        body[5] = char(format);
        qToLittleEndian(value, body.data() + 7);
        return record(0x0003, body);
    };
    QByteArray bytes = record(0x0009, QByteArray("\x02\x00\x10\x00", 4));
    for (int i = 0; i < 22; ++i)
        bytes += record(0x001E, QByteArray(1, '\0'));
    bytes += number2(0, 12, 45000) + number2(1, 21, 45000) + record(0x000A, QByteArray());
    const ReadOutcome read = collectRows(
        [&](const RowSink& sink) { return xls::readFirstSheetFromBytes(bytes, 2, sink, ReadLimits{}); });
    ASSERT_TRUE(read.result.ok) << read.result.error.toStdString();
    ASSERT_EQ(read.rows.size(), 1);
    EXPECT_EQ(read.rows[0], QStringList({QStringLiteral("2023-03-15"), QStringLiteral("45000")}));
}

TEST(XlsReader, StopsAsSoonAsTheSinkSaysSo)
{
    int calls = 0;
    const IoResult result =
        readFirstSheet(fixture(QStringLiteral("values.xls")), 4, [&](const QStringList&) { return ++calls < 3; });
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

    // A bare Excel 2.x-4.0 record stream is a workbook too, whatever its name.
    QTemporaryDir dir;
    const QString renamed = dir.filePath(QStringLiteral("customers.dat"));
    ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("biff2.xls")), renamed));
    EXPECT_EQ(sniffFormat(renamed), WorkbookFormat::Xls);
    const ReadOutcome old =
        collectRows([&](const RowSink& sink) { return quorvel::spreadsheet::readFirstSheet(renamed, 4, sink); });
    ASSERT_TRUE(old.result.ok) << old.result.error.toStdString();
    EXPECT_EQ(old.rows, kOldSheet);
}

} // namespace
