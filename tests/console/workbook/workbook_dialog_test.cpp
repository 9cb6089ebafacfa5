/*
 * Drives the console's import and export clicks through a scripted file chooser and checks what
 * the two share: one remembered file name and one running state. The chooser records each request
 * before it answers, so a request shows the name as the previous transfer left it. The pause hook
 * lets a test click again from inside a running transfer.
 */
#include "console/workbook/workbook_transfer.h"
#include "workbook_console.h"

namespace quorvel::test {
namespace {

TEST(WorkbookDialog, OneFileNameServesBothDialogs)
{
    WorkbookConsole w;
    const QString imported = w.path(QStringLiteral("客户.xls"));
    const QString exported = w.path(QStringLiteral("结果.xlsx"));

    w.importFrom(imported); // whether the file reads or not, the name is kept
    w.exportTo(exported);
    w.chooser.willCancel(); // a cancel keeps the name
    w.console.onExportClicked();
    w.chooser.willCancel();
    w.console.onImportClicked();

    const QList<FileChooser::Request>& asked = w.chooser.requests;
    ASSERT_EQ(asked.size(), 4);
    const FileChooser::Mode open = FileChooser::Mode::Open;
    const FileChooser::Mode save = FileChooser::Mode::Save;
    // Each dialog offers the last chosen name: none at first, then the import's, then the
    // export's. The fourth still offers the export's, as the cancel in between changed nothing.
    const std::pair<FileChooser::Mode, QString> expected[] = {
        {open, QString()}, {save, imported}, {save, exported}, {open, exported}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(asked[i].mode, expected[i].first) << i;
        EXPECT_EQ(asked[i].fileName, expected[i].second) << i;
        EXPECT_EQ(asked[i].filter, QStringLiteral("Excel 工作簿 (*.xls *.xlsx)"));
        EXPECT_EQ(asked[i].defaultSuffix, QStringLiteral("xls"));
    }
    EXPECT_EQ(w.console.workbook().fileDialog().commonDlgGetFileName(), exported);
}

TEST(WorkbookDialog, ClicksWhileAnImportOrExportRunsAreIgnored)
{
    WorkbookConsole w;
    w.setDataRows({{QStringLiteral("张三"), QStringLiteral("1"), QString(), QString()}});
    int clicks = 0;
    // The clicks land in the closing pauses, whether or not the file could be handled.
    w.pause.during = [&] {
        ++clicks;
        EXPECT_TRUE(w.console.workbook().isRunning());
        w.console.onImportClicked();
        w.console.onExportClicked();
    };
    w.exportTo(w.path(QStringLiteral("a.xlsx")));
    // The export pauses twice and each pause clicks both buttons, so four clicks were ignored.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(w.chooser.requests.size(), 1) << "no second dialog while the export ran";
    EXPECT_EQ(w.boxes().size(), 1);

    w.importFrom(w.path(QStringLiteral("a.xlsx")));
    EXPECT_EQ(clicks, 4);
    w.pause.during = nullptr;
    // The lists are never cleared here, so the import adds its one request and one box to the
    // export's.
    EXPECT_EQ(w.chooser.requests.size(), 2);
    EXPECT_EQ(w.boxes().size(), 2);
    EXPECT_FALSE(w.console.workbook().isRunning());

    // Once both have ended, a click counts again.
    w.chooser.willCancel();
    w.console.onExportClicked();
    EXPECT_EQ(w.chooser.requests.size(), 3);
}

} // namespace
} // namespace quorvel::test
