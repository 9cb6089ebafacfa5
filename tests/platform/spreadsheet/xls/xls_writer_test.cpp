/*
 * Saves tables as xls files and checks them in two ways: with this program's own reader and with
 * xlrd, run by a Python script that prints JSON, so that a mistake shared by writer and reader
 * still shows. Other tests cover the limits on rows, columns and text length, failed saves and
 * replaced files. The xlrd checks need /usr/bin/python3 with xlrd installed, while the random
 * round trip stays in memory.
 */
#include "platform/spreadsheet/workbook_file.h"
#include "platform/spreadsheet/xls/cfb_writer.h"
#include "platform/spreadsheet/xls/xls_workbook.h"
#include "platform/spreadsheet/xls/xls_workbook_writer.h"
#include "xls_test_support.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <random>

using quorvel::IoResult;
using namespace quorvel::spreadsheet;
using namespace quorvel::spreadsheet::xls::testing;

namespace {

using Table = QList<QStringList>;

// The returned source keeps a reference, so the table must outlive it and must have a cell at each
// position the writer asks for.
CellSource sourceOf(const Table& table)
{
    return [&table](int r, int c) { return table[r][c]; };
}

// What xlrd, an independent reader, finds in the file.
QJsonObject xlrdView(const QString& path)
{
    int exitCode = 0;
    const QByteArray json =
        runCommand(QStringLiteral("/usr/bin/python3 '%1' '%2'").arg(toolPath(QStringLiteral("xlrd_dump.py")), path),
                   &exitCode);
    // EXPECT lets this function go on to its return value. Without valid JSON the object is empty,
    // and expectXlrdSees then reports a wrong sheet count.
    EXPECT_EQ(exitCode, 0) << "xlrd could not open " << path.toStdString();
    return QJsonDocument::fromJson(json).object();
}

// Each dumped cell is a list of type, text and number format. An ASSERT in here ends this helper
// only, so the calling test goes on after a mismatch.
void expectXlrdSees(const QString& path, const Table& table)
{
    const QJsonObject view = xlrdView(path);
    EXPECT_EQ(view.value(QStringLiteral("sheets")).toInt(), 1);
    const QJsonArray rows = view.value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(rows.size(), table.size());
    for (qsizetype r = 0; r < table.size(); ++r) {
        const QJsonArray cells = rows[r].toArray();
        ASSERT_EQ(cells.size(), table[r].size()) << "row " << r;
        for (qsizetype c = 0; c < table[r].size(); ++c) {
            const QJsonArray cell = cells[c].toArray();
            const QString& text = table[r][c];
            ASSERT_EQ(cell[0].toString(), text.isEmpty() ? QStringLiteral("blank") : QStringLiteral("text"))
                << r << "," << c;
            ASSERT_EQ(cell[1].toString(), text) << r << "," << c;
            // "@" is Excel's text format, and blank cells must carry it too.
            ASSERT_EQ(cell[2].toString(), QStringLiteral("@")) << r << "," << c;
        }
    }
}

// Asks for four columns whatever the file has, so a table compared with the result needs four
// columns as well.
Table readBack(const QString& path)
{
    const ReadOutcome out = collectRows([&](const RowSink& sink) { return readFirstSheet(path, 4, sink); });
    EXPECT_TRUE(out.result.ok) << out.result.error.toStdString();
    return out.rows;
}

// Each test gets a directory of its own, which QTemporaryDir removes with its files at the end.
class XlsWriter : public ::testing::Test {
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

TEST_F(XlsWriter, EveryCellIsTextInTheTextFormat)
{
    // Both texts are longer than the 8,224 bytes a record may hold and have to be split. The
    // second turns from one-byte to two-byte characters at position 3,000.
    const QString longAscii(9000, QLatin1Char('a'));
    const QString longChinese = QString(3000, QLatin1Char('b')) + QString(6000, QChar(0x8DDF));
    const Table table = {
        {QStringLiteral("名称"), QStringLiteral("联系方式"), QStringLiteral("跟进记录"), QStringLiteral("状态")},
        {QStringLiteral("张三"), QStringLiteral("013800138000"), QString(), QStringLiteral(">>>")},
        {QString(), QString(), QString(), QString()},
        {QStringLiteral("  李四 "), QStringLiteral("\t"), QStringLiteral("line\nbreak"), QStringLiteral("×")},
        {longAscii, longChinese, QStringLiteral("1E+20"), QStringLiteral("=1+2")},
        {QStringLiteral("张三"), QStringLiteral("0"), QStringLiteral("\u3000"), QStringLiteral("a\U0001F600b")},
    };
    const QString file = path("table.xls");
    ASSERT_TRUE(writeWorkbook(file, int(table.size()), 4, sourceOf(table)).ok);
    expectXlrdSees(file, table);
    EXPECT_EQ(readBack(file), table);
}

TEST_F(XlsWriter, ManySharedStringsSpanContinueRecords)
{
    // Over 8,224 bytes of strings, with two-byte characters that cross the
    // record boundaries at different places.
    Table table;
    // The third column is empty in every 17th row and the fourth repeats five texts, so blanks and
    // shared entries are mixed in with the distinct strings.
    for (int r = 0; r < 3000; ++r)
        table.append({QStringLiteral("客户%1").arg(r), QStringLiteral("0%1").arg(13800000000LL + r),
                      QString(r % 17, QChar(0x4E00 + r)), QStringLiteral("x%1").arg(r % 5)});
    const QString file = path("strings.xls");
    ASSERT_TRUE(writeWorkbook(file, int(table.size()), 4, sourceOf(table)).ok);
    expectXlrdSees(file, table);
    EXPECT_EQ(readBack(file), table);
}

TEST_F(XlsWriter, AFullSheetNeedsDifatAndStillOpens)
{
    Table table;
    for (int r = 0; r < 65000; ++r)
        table.append({QStringLiteral("客户名称%1").arg(r), QStringLiteral("0%1").arg(13800000000LL + r),
                      QStringLiteral("跟进记录第%1行").arg(r), r % 3 ? QString() : QStringLiteral(">>>")});
    const QString file = path("full.xls");
    ASSERT_TRUE(writeWorkbook(file, int(table.size()), 4, sourceOf(table)).ok);
    // The header itself lists 109 allocation table sectors, which cover 109 * 128 * 512 =
    // 7,143,424 bytes. The file must be larger than that for a DIFAT sector to be needed.
    const QByteArray head = fileBytes(file).left(512);
    EXPECT_GT(qFromLittleEndian<quint32>(head.constData() + 0x2C), 109u) << "allocation-table sectors";
    EXPECT_GT(qFromLittleEndian<quint32>(head.constData() + 0x48), 0u) << "DIFAT sectors";
    expectXlrdSees(file, table);
    EXPECT_EQ(readBack(file), table);
}

// Texts whose lengths and mixes of one- and two-byte characters put the
// CONTINUE boundaries of the shared strings at every kind of place.
TEST(XlsWriterRoundTrip, RandomTablesReadBackExactly)
{
    // The fixed seed gives the same tables on each run, so a failing round can be repeated.
    std::mt19937 random(19730);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // The order matters: the first six characters fit in one byte and the last three need two.
    // Picking among 6 gives a purely narrow text, picking among 9 a possibly mixed one.
    const QString alphabet[] = {QStringLiteral("a"),      QStringLiteral("0"),      QStringLiteral(" "),
                                QStringLiteral("\t"),     QStringLiteral("\u00e9"), QStringLiteral("\u00ff"),
                                QStringLiteral("\u4e2d"), QStringLiteral("\u3000"), QStringLiteral("\U0001F600")};
    for (int round = 0; round < 40; ++round) {
        const int rows = 1 + pick(300);
        const int columns = 1 + pick(6);
        QList<QStringList> table;
        for (int r = 0; r < rows; ++r) {
            QStringList row;
            for (int c = 0; c < columns; ++c) {
                // About one text in eight may reach 11,999 picks. The emoji takes two UTF-16
                // units, so a text has at most 23,998 units and stays below the 32,767 a cell can
                // hold.
                const int length = pick(8) == 0 ? pick(12000) : pick(20);
                const bool wide = pick(2);
                QString text;
                for (int i = 0; i < length; ++i)
                    text.append(alphabet[pick(wide ? 9 : 6)]);
                row.append(pick(5) == 0 ? QString() : text);
            }
            table.append(row);
        }
        QByteArray stream;
        const CellSource cell = [&](int r, int c) { return table[r][c]; };
        ASSERT_TRUE(xls::XlsWorkbookWriter(rows, columns, cell).buildStream(&stream).ok);
        QList<QStringList> back;
        const IoResult read = xls::readFirstSheetFromBytes(
            xls::CfbWriter::build(QStringLiteral("Workbook"), stream), columns,
            [&](const QStringList& cells) {
                back.append(cells);
                return true;
            },
            ReadLimits{});
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        // Trailing rows without a text are not there to read.
        while (!table.isEmpty() && table.last().join(QString()).isEmpty())
            table.removeLast();
        ASSERT_EQ(back, table) << "round " << round;
    }
}

TEST_F(XlsWriter, TheLastRowAnXlsSheetHas)
{
    const QString file = path("rows.xls");
    // Rows count from 0 here and from 1 in the text, so the last row, 65535, holds "65536".
    ASSERT_TRUE(writeWorkbook(file, kXlsMaxRows, 1, [](int r, int) { return QString::number(r + 1); }).ok);
    int rows = 0;
    QString last;
    ASSERT_TRUE(readFirstSheet(file, 1, [&](const QStringList& cells) {
                    ++rows;
                    last = cells[0];
                    return true;
                }).ok);
    EXPECT_EQ(rows, kXlsMaxRows);
    EXPECT_EQ(last, QStringLiteral("65536"));
}

TEST_F(XlsWriter, EmptyTablesAndHeaderOnly)
{
    const QString empty = path("empty.xls");
    ASSERT_TRUE(writeWorkbook(empty, 0, 4, [](int, int) { return QString(); }).ok);
    expectXlrdSees(empty, {});
    EXPECT_TRUE(readBack(empty).isEmpty());

    const Table header = {
        {QStringLiteral("名称"), QStringLiteral("联系方式"), QStringLiteral("跟进记录"), QStringLiteral("状态")}};
    const QString one = path("header.xls");
    ASSERT_TRUE(writeWorkbook(one, 1, 4, sourceOf(header)).ok);
    expectXlrdSees(one, header);
}

TEST_F(XlsWriter, AsksForEachCellOnce)
{
    // 50 rows of 4 columns make 200 calls; a second pass over the source would double that.
    int calls = 0;
    ASSERT_TRUE(writeWorkbook(path("count.xls"), 50, 4, [&](int r, int c) {
                    ++calls;
                    return QStringLiteral("%1/%2").arg(r).arg(c);
                }).ok);
    EXPECT_EQ(calls, 200);
}

TEST_F(XlsWriter, RefusesWhatAnXlsSheetCannotHold)
{
    // One column more than the 256 a sheet has.
    const IoResult wide = xls::writeWorkbook(path("wide.xls"), 1, 257, [](int, int) { return QString(); });
    EXPECT_FALSE(wide.ok);
    EXPECT_TRUE(wide.error.contains(QStringLiteral("256"))) << wide.error.toStdString();
    const IoResult tall =
        xls::writeWorkbook(path("tall.xls"), kXlsMaxRows + 1, 4, [](int, int) { return QString(); });
    EXPECT_FALSE(tall.ok);
    // One character over the 32,767 a cell can hold. It sits at r 1 and c 2, which the message
    // counts from 1 as row 2, column 3.
    const QString huge(32768, QLatin1Char('z'));
    const IoResult longCell =
        writeWorkbook(path("long.xls"), 2, 4, [&](int r, int c) { return r == 1 && c == 2 ? huge : QString(); });
    EXPECT_FALSE(longCell.ok);
    EXPECT_TRUE(longCell.error.contains(QStringLiteral("第2行第3列"))) << longCell.error.toStdString();
    EXPECT_FALSE(QFile::exists(path("long.xls"))) << "a refused save leaves no file";
}

TEST_F(XlsWriter, AFullDiskIsAFailureNotASuccess)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    // On Linux /dev/full can be opened, but writes to it fail for lack of space, so the failure
    // has to be noticed after the open.
    const IoResult result = xls::writeWorkbook(QStringLiteral("/dev/full"), 100, 4,
                                               [](int r, int c) { return QStringLiteral("%1:%2").arg(r).arg(c); });
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
}

TEST_F(XlsWriter, ReplacingAFileLeavesNoTemporaryBehind)
{
    const QString file = path("again.xls");
    const Table first = {{QStringLiteral("old"), QString(), QString(), QString()}};
    const Table second = {{QStringLiteral("new"), QStringLiteral("x"), QString(), QString()}};
    ASSERT_TRUE(writeWorkbook(file, 1, 4, sourceOf(first)).ok);
    ASSERT_TRUE(writeWorkbook(file, 1, 4, sourceOf(second)).ok);
    EXPECT_EQ(readBack(file), second);
    // QDir::Hidden makes a leftover whose name begins with a dot show up too.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("again.xls")});
}

} // namespace
