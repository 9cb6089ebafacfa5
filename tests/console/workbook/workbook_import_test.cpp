/*
 * Imports real workbook files into the console's table and checks the rows, the message box and
 * the window size. Most row rules run as one parameterized test that writes a sheet, imports it
 * over an old row and compares the table. The other tests cover a cancel, unreadable files, the
 * replacing of old rows, and the events handled while the table fills. Cells go in through the
 * independent fixture writer, where a null string means a missing cell and "" an empty text.
 */
#include "console/workbook/workbook_import.h"

#include "console/view/box_titles.h"
#include "platform/desktop/message_boxes.h"
#include "workbook_console.h"

#include <QFile>
#include <QSet>
#include <QTimer>

namespace quorvel::test {
namespace {

const QString N; // a cell the file does not hold

// An empty literal gives a string that is not null, so it stands for an empty text cell, unlike N.
QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QStringList row(const char* a, const char* b, const char* c, const char* d)
{
    return {s(a), s(b), s(c), s(d)};
}

// Needs an empty box list before the import, since exactly one box is expected. Data rows exclude
// grid row 0, so the header is checked apart from them.
void expectCompletedWith(WorkbookConsole& w, const SheetRows& expected)
{
    EXPECT_EQ(w.dataRows(), expected);
    EXPECT_EQ(w.table().gridGetCell(0, 1), s("联系方式")) << "the header row stays";
    ASSERT_EQ(w.boxes().size(), 1);
    EXPECT_EQ(w.boxes()[0].text, s("加载完成!"));
    EXPECT_EQ(w.boxes()[0].title, kInfoTitle());
    EXPECT_EQ(w.view.windowGetSize(), QSize(434, 636));
}

// `sheet` follows the fixture's cell rules, while `expected` holds the data rows after the import.
// The extension in `file` picks the workbook format, so the cases cover both.
struct RowRuleCase {
    const char* name;
    const char* file;
    SheetRows sheet;
    SheetRows expected;
};

class ImportRowRule : public ::testing::TestWithParam<RowRuleCase> {};

TEST_P(ImportRowRule, BuildsTheTableFromSheetOne)
{
    const RowRuleCase& c = GetParam();
    WorkbookConsole w;
    // An old row that every case must remove, even the one with an empty sheet.
    w.setDataRows({row("旧", "1", "", "")});
    const QString file = w.path(s(c.file));
    // Sheet 2 holds rows of its own, which the import must never reach.
    ASSERT_EQ(writeWorkbookFixture(file, c.sheet, {row("第二页", "2", "", "")}), QString());
    w.importFrom(file);
    expectCompletedWith(w, c.expected);
}

const SheetRows kHeadersThenTwo{row("名称", "联系方式", "跟进记录", "状态"),
                                row("张三", "13800138000", "占线", ">>>"), row("李四", "0138", "", "×")};

// Leading blank cells become empty: {"  ", "139"} gives "" and "139". From the first cell with
// content on, spaces are kept, so "  李 " after a name stays as it is. A row with no such cell ends
// the import, and the rows below it are not read. The numeric cell 13800138000 must arrive as
// plain digits, without an exponent or a decimal point.
INSTANTIATE_TEST_SUITE_P(
    Sheets, ImportRowRule,
    ::testing::Values(
        RowRuleCase{"ThreeRowsThenNothing", "three.xlsx", kHeadersThenTwo, kHeadersThenTwo},
        RowRuleCase{"ThreeRowsThenABlankRow", "three.xls",
                    kHeadersThenTwo + SheetRows{{N, N, N, N}, row("x", "", "", "")}, kHeadersThenTwo},
        RowRuleCase{"ABlankRowInTheMiddleEndsTheImport",
                    "gap.xlsx",
                    {row("张三", "1", "", ""), row("李四", "2", "", ""), {}, row("王五", "3", "", "")},
                    {row("张三", "1", "", ""), row("李四", "2", "", "")}},
        RowRuleCase{"ARowBeginsAtItsFirstNonBlankCell",
                    "column-b.xls",
                    {{N, numberCell(QStringLiteral("13800138000")), s("占线"), s("回访")},
                     {s("  "), s("139"), N, N},
                     {N, N, N, s("状态")}},
                    {row("", "13800138000", "占线", "回访"), row("", "139", "", ""), row("", "", "", "状态")}},
        RowRuleCase{"OnceBegunCellsKeepTheirSpaces",
                    "spaces.xlsx",
                    {{s("张三"), s("  李 "), s(" "), s("\u3000")}},
                    {row("张三", "  李 ", " ", "\u3000")}},
        RowRuleCase{
            "ARowOfSpacesEndsTheImport",
            "spaces-only.xls",
            {row("张三", "1", "", ""), {s(" "), s("\u3000\u3000"), s(" \u3000 "), N}, row("李四", "2", "", "")},
            {row("张三", "1", "", "")}},
        RowRuleCase{"ATabIsContent",
                    "tab.xlsx",
                    {{s("\t"), N, N, N}, row("王五", "", "", "")},
                    {row("\t", "", "", ""), row("王五", "", "", "")}},
        RowRuleCase{"AnEmptySheetGivesAnEmptyTable", "empty.xls", {}, {}}),
    [](const ::testing::TestParamInfo<RowRuleCase>& info) { return std::string(info.param.name); });

// The window grows although nothing was chosen, while the rows stay and no box appears.
TEST(WorkbookImport, CancelOnlyShowsTheTable)
{
    WorkbookConsole w;
    ASSERT_EQ(w.view.windowGetSize(), QSize(250, 179));
    w.setDataRows({row("张三", "1", "占线", ">>>")});
    w.chooser.willCancel();
    w.console.onImportClicked();
    EXPECT_EQ(w.view.windowGetSize(), QSize(434, 636));
    EXPECT_EQ(w.dataRows(), SheetRows{row("张三", "1", "占线", ">>>")});
    EXPECT_TRUE(w.boxes().isEmpty());
    ASSERT_EQ(w.chooser.requests.size(), 1);
    EXPECT_EQ(w.chooser.requests[0].mode, FileChooser::Mode::Open);
}

TEST(WorkbookImport, ReplacesEveryRowOfTheTable)
{
    WorkbookConsole w;
    SheetRows twenty;
    for (int i = 1; i <= 20; ++i)
        twenty.append({QStringLiteral("旧%1").arg(i), QString::number(i), s("不需要"), s(">>>")});
    w.setDataRows(twenty);
    // Five rows over twenty: any old row that survived would make the table too long. The last two
    // cells are null, so the file does not hold them.
    SheetRows five;
    for (int i = 1; i <= 5; ++i)
        five.append({QStringLiteral("新%1").arg(i), QStringLiteral("0%1").arg(i), QString(), QString()});
    ASSERT_EQ(writeWorkbookFixture(w.path(QStringLiteral("five.xlsx")), five), QString());
    w.importFrom(w.path(QStringLiteral("five.xlsx")));
    SheetRows expected;
    // Cells missing from the file are expected as empty texts.
    for (const QStringList& r : five)
        expected.append({r[0], r[1], QStringLiteral(""), QStringLiteral("")});
    expectCompletedWith(w, expected);
}

TEST(WorkbookImport, AFileThatCannotBeReadLeavesTheTableAsItWas)
{
    WorkbookConsole w;
    const SheetRows before{row("张三", "1", "占线", ">>>"), row("李四", "2", "", "")};
    const QString notes = w.path(QStringLiteral("notes.xls"));
    const QString torn = w.path(QStringLiteral("torn.xlsx"));
    // One file is plain text under a workbook name, the other only a fragment of a workbook.
    for (const auto& [file, bytes] : {std::pair{notes, QByteArrayLiteral("name,number\n张三,1\n")},
                                      std::pair{torn, QByteArrayLiteral("PK\x03\x04\x14\x00\x00\x00 torn")}}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing writes the buffered bytes to disk before the import opens the file.
        f.close();
        // Each round starts from the same rows and no boxes, so the second file is judged apart
        // from the first.
        w.setDataRows(before);
        w.boxes().clear();
        w.importFrom(file);
        EXPECT_EQ(w.dataRows(), before) << file.toStdString();
        ASSERT_EQ(w.boxes().size(), 1);
        EXPECT_EQ(w.boxes()[0].title, kPromptTitle());
        EXPECT_TRUE(w.boxes()[0].text.startsWith(s("加载失败"))) << w.boxes()[0].text.toStdString();
    }
}

TEST(WorkbookImport, OtherHandlersRunWhileTheTableFillsRowByRow)
{
    WorkbookConsole w;
    // Six old rows against four new ones, so the table has to shrink before it fills again.
    w.setDataRows(SheetRows(6, row("旧", "", "", "")));
    SheetRows four;
    for (int i = 1; i <= 4; ++i)
        four.append(row("张三", "1", "", ""));
    ASSERT_EQ(writeWorkbookFixture(w.path(QStringLiteral("four.xls")), four), QString());

    w.pause.real = true; // the ticks are counted over the real pauses
    // A handler that looks at the table each time events are handled.
    QSet<int> seen;
    bool importing = true;
    // The handler queues itself again on each run, so it looks once more whenever the import lets
    // events through. The set keeps distinct row counts, and its size limit bounds the requeuing.
    std::function<void()> look = [&] {
        seen.insert(w.table().gridGetRowCount());
        if (importing && seen.size() < 50)
            QMetaObject::invokeMethod(&w.console, look, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(&w.console, look, Qt::QueuedConnection);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] { ++ticks; });
    ticker.start(100);

    w.importFrom(w.path(QStringLiteral("four.xls")));
    // Tells the handler not to queue itself again once the import is over.
    importing = false;
    EXPECT_EQ(w.dataRows().size(), 4);
    // These counts include the header, so they stand for one, two and three imported rows; the
    // finished table counts five.
    for (int partly : {2, 3, 4})
        EXPECT_TRUE(seen.contains(partly)) << "no handler ran with " << partly << " rows in the table";
    EXPECT_EQ(w.pause.count, 2);
    EXPECT_EQ(w.pause.total, std::chrono::milliseconds(2000));
    // Two seconds of pauses at one tick per 100 ms give about 20 ticks; 15 leaves room for a slow
    // machine.
    EXPECT_GE(ticks, 15) << "the two closing pauses handle ticks";
}

TEST(WorkbookImport, BlankMeansOnlyAsciiAndFullWidthSpaces)
{
    for (const QString& blank : {QString(), s(" "), s("\u3000"), s(" \u3000  ")})
        EXPECT_TRUE(WorkbookImport::isBlank(blank)) << blank.toStdString();
    // Tab, no-break space and line feed count as content, though Qt's own trimming would remove
    // them. A row that holds only a tab therefore does not end an import.
    for (const QString& content : {s("\t"), s("\u00a0"), s("\n"), s(" a ")})
        EXPECT_FALSE(WorkbookImport::isBlank(content)) << content.toStdString();
}

} // namespace
} // namespace quorvel::test
