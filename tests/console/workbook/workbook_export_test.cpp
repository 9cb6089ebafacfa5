/*
 * Exports the console's table to real files in a temporary folder and checks the result with the
 * independent reader instead of the program's own. A test fills the data rows, queues a file name,
 * clicks export and then looks at the message box, the file and the opener. The saved file is
 * opened only when the success box is closed, so tests close that box themselves. The box helpers
 * expect exactly one box, so a test that runs several transfers on one console clears the list in
 * between.
 */
#include "console/view/box_titles.h"
#include "platform/desktop/message_boxes.h"
#include "platform/spreadsheet/workbook_file.h"
#include "workbook_console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quorvel::test {
namespace {

// An empty literal gives an empty but not null string, which the fixture writer treats as a text
// cell and not as a missing one.
QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QStringList row(const char* a, const char* b, const char* c, const char* d)
{
    return {s(a), s(b), s(c), s(d)};
}

const QStringList kHeaders{s("名称"), s("联系方式"), s("跟进记录"), s("状态")};

// The size check guards the index below it; when it fails it leaves this helper only, and the
// calling test goes on.
void expectSuccess(WorkbookConsole& w)
{
    ASSERT_EQ(w.boxes().size(), 1);
    EXPECT_EQ(w.boxes()[0].text, s("导出成功!"));
    EXPECT_EQ(w.boxes()[0].title, kInfoTitle());
}

void expectFailureBox(WorkbookConsole& w)
{
    ASSERT_EQ(w.boxes().size(), 1);
    EXPECT_EQ(w.boxes()[0].title, kPromptTitle());
    EXPECT_TRUE(w.boxes()[0].text.startsWith(s("导出失败"))) << w.boxes()[0].text.toStdString();
    // Closing the box is what opens the file after a success, so the opener is checked only after
    // this step.
    w.services.boxes.closeOldest();
    EXPECT_TRUE(w.opener.opened.isEmpty()) << "a file that was not saved is not opened";
}

// A file that can't be opened gives the same empty array as an empty file, so compare the result
// with non-empty bytes.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(WorkbookExport, AHeaderOnlyTableGivesTheHeaderRow)
{
    WorkbookConsole w;
    // Grid row 0 is the table's header and data starts at row 1.
    w.table().gridSetCell(0, 0, s("别的表头")); // the sheet's header comes from the constant list
    const QString file = w.path(QStringLiteral("header.xlsx"));
    w.exportTo(file);
    expectSuccess(w);
    EXPECT_EQ(readTextsBack(file), SheetRows{kHeaders});
    EXPECT_TRUE(w.opener.opened.isEmpty()) << "the file opens once the box is closed";
    w.services.boxes.closeOldest();
    EXPECT_EQ(w.opener.opened, QStringList{file});
}

TEST(WorkbookExport, TwentyDataRowsFillSheetRowsOneToTwentyOne)
{
    WorkbookConsole w;
    SheetRows twenty;
    // Row 7, for example, gets the number 13800130007, a follow-up text because 7 is odd, and a
    // state because 7 is not a multiple of 3. Gaps thus fall in different columns on different
    // rows.
    for (int i = 1; i <= 20; ++i)
        twenty.append({QStringLiteral("客户%1").arg(i), QStringLiteral("1380013%1").arg(i, 4, 10, QLatin1Char('0')),
                       i % 2 ? s("占线") : QString(), i % 3 ? s(">>>") : QString()});
    w.setDataRows(twenty);
    const QString file = w.path(QStringLiteral("twenty.xls"));
    w.exportTo(file);
    expectSuccess(w);
    SheetRows expected{kHeaders};
    expected += w.dataRows();
    const SheetRows back = readTextsBack(file);
    EXPECT_EQ(back, expected);
    // One header row plus twenty data rows, so index 20 is the last customer.
    ASSERT_EQ(back.size(), 21);
    EXPECT_EQ(back[20][0], s("客户20"));
}

TEST(WorkbookExport, EveryCellIsWrittenAsTextCharacterForCharacter)
{
    for (const char* name : {"texts.xls", "texts.xlsx"}) {
        WorkbookConsole w;
        // Values a spreadsheet could turn into numbers or trim: a leading zero, an exponent form,
        // outer spaces and a lone tab.
        w.setDataRows({row("张三", "013800138000", "占线", ">>>"), row(" 李四 ", "1e5", "\t", "×")});
        const QString file = w.path(s(name));
        w.exportTo(file);
        expectSuccess(w);
        const QList<QList<SheetCell>> back = readWorkbookBack(file);
        ASSERT_EQ(back.size(), 3) << name;
        const SheetRows data = w.dataRows();
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 4; ++c) {
                // Sheet row 0 is the header, so data row r is found at r + 1.
                const SheetCell& cell = back[r + 1][c];
                EXPECT_EQ(cell.kind, QStringLiteral("text")) << name << " " << r << "," << c;
                EXPECT_EQ(cell.text, data[r][c]) << name << " " << r << "," << c;
                // "@" is the spreadsheet format for text, which keeps a later edit of the cell
                // from becoming a number.
                EXPECT_EQ(cell.format, QStringLiteral("@")) << name << " " << r << "," << c;
            }
        }
    }
}

TEST(WorkbookExport, AnAllEmptyRowIsWrittenAndStopsAReimport)
{
    WorkbookConsole w;
    w.setDataRows({row("张三", "1", "", ""), row("", "", "", ""), row("王五", "3", "占线", "")});
    const QString file = w.path(QStringLiteral("gap.xlsx"));
    w.exportTo(file);
    expectSuccess(w);
    const SheetRows back = readTextsBack(file);
    ASSERT_EQ(back.size(), 4);
    // The reader pads each row to the widest one, so a row without content still comes back as
    // four empty texts.
    EXPECT_EQ(back[2], row("", "", "", ""));
    EXPECT_EQ(back[3], row("王五", "3", "占线", ""));

    w.boxes().clear();
    w.importFrom(file);
    // The import has no notion of a header: the exported header row comes in as the first data
    // row. It then stops at the empty row, so the third customer is lost.
    EXPECT_EQ(w.dataRows(), (SheetRows{kHeaders, row("张三", "1", "", "")}));
}

TEST(WorkbookExport, CancelDoesNothing)
{
    WorkbookConsole w;
    w.setDataRows({row("张三", "1", "", "")});
    w.chooser.willCancel();
    w.console.onExportClicked();
    ASSERT_EQ(w.chooser.requests.size(), 1);
    EXPECT_EQ(w.chooser.requests[0].mode, FileChooser::Mode::Save);
    EXPECT_TRUE(w.boxes().isEmpty());
    EXPECT_TRUE(w.opener.opened.isEmpty());
    EXPECT_TRUE(QDir(w.dir.path()).isEmpty());
    EXPECT_EQ(w.view.windowGetSize(), QSize(250, 179)) << "the export leaves the window alone";
}

TEST(WorkbookExport, EachRowIsTakenAsItStandsWhenTheExportReachesIt)
{
    WorkbookConsole w;
    // With the header the grid has four rows, 0 to 3; the queued call below changes the last one
    // and appends row 4.
    w.setDataRows({row("张三", "1", "", ""), row("李四", "2", "", ""), row("王五", "3", "", "")});
    // Runs at the first chance to handle events, before row 3 is read.
    QMetaObject::invokeMethod(
        &w.console,
        [&w] {
            w.table().gridSetCell(3, 2, s("空号"));
            w.table().gridSetRowCount(5);
            w.table().gridSetCell(4, 0, s("后来的"));
        },
        Qt::QueuedConnection);
    const QString file = w.path(QStringLiteral("live.xlsx"));
    w.exportTo(file);
    expectSuccess(w);
    // The sheet shows the changed cell, since row 3 was read after the call ran, but it keeps the
    // four rows counted at the start.
    EXPECT_EQ(readTextsBack(file), (SheetRows{kHeaders, row("张三", "1", "", ""), row("李四", "2", "", ""),
                                              row("王五", "3", "空号", "")}))
        << "a row added after the count was read is not written";
}

TEST(WorkbookExport, RoundTripsThroughBothFormats)
{
    for (const char* name : {"trip.xls", "trip.xlsx"}) {
        WorkbookConsole w;
        // No row here is blank throughout, as that would end the import early. The tab in the
        // third row counts as content.
        const SheetRows data{row("张三", "013800138000", "占线", ">>>"), row("李\u3000四", "  ", "", "×"),
                             row("Ωmega ", "\t", "关机", "回访 "), row("王五", "", "", "")};
        w.setDataRows(data);
        const QString file = w.path(s(name));
        w.exportTo(file);
        expectSuccess(w);
        // Different contents make sure that the rows compared below come from the file.
        w.setDataRows({row("别的", "", "", "")});
        w.boxes().clear();
        w.importFrom(file);
        EXPECT_EQ(w.dataRows(), SheetRows{kHeaders} + data) << name;
        ASSERT_EQ(w.chooser.requests.size(), 2);
        EXPECT_EQ(w.chooser.requests[1].fileName, file) << "the import's dialog starts from the exported file";
    }
}

TEST(WorkbookExport, ASaveThatSucceedsReplacesTheExistingFile)
{
    WorkbookConsole w;
    const QString file = w.path(QStringLiteral("old.xls"));
    // The old sheet has three rows and the new one two, so a leftover old row would show. An empty
    // string means the fixture was written.
    ASSERT_EQ(
        writeWorkbookFixture(file, {row("旧", "旧", "旧", "旧"), row("旧", "", "", ""), row("旧", "", "", "")}),
        QString());
    w.setDataRows({row("新", "1", "", "")});
    w.exportTo(file);
    expectSuccess(w);
    EXPECT_EQ(readTextsBack(file), (SheetRows{kHeaders, row("新", "1", "", "")}));
}

TEST(WorkbookExport, AFailedSaveSaysSoAndOpensNothing)
{
    WorkbookConsole w;
    w.setDataRows({row("张三", "1", "", "")});
    // A folder that bears the target's name can't be replaced by a file; the other target lies in
    // a folder that does not exist.
    QDir(w.dir.path()).mkdir(QStringLiteral("a folder.xls"));
    for (const QString& target :
         {w.path(QStringLiteral("missing/out.xls")), w.path(QStringLiteral("a folder.xls"))}) {
        w.boxes().clear();
        w.exportTo(target);
        expectFailureBox(w);
        EXPECT_FALSE(QFileInfo(target).isFile()) << target.toStdString();
    }
}

TEST(WorkbookExport, AFailedSaveLeavesTheExistingFileIntact)
{
    WorkbookConsole w;
    const QString file = w.path(QStringLiteral("keep.xls"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArrayLiteral("the operator's earlier workbook"));
    }
    // One row more than an .xls sheet holds, header included.
    w.table().gridSetRowCount(spreadsheet::kXlsMaxRows + 1);
    // The header is row 0, so this index is the row just past the limit.
    w.table().gridSetCell(spreadsheet::kXlsMaxRows, 0, s("最后一行"));
    w.exportTo(file);
    expectFailureBox(w);
    EXPECT_EQ(contents(file), QByteArrayLiteral("the operator's earlier workbook"));
    // Hidden files are listed too, so a leftover with a dotted name would also be found.
    EXPECT_EQ(QDir(w.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("keep.xls")})
        << "no temporary file is left behind";
}

} // namespace
} // namespace quorvel::test
