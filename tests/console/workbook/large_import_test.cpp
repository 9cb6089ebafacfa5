// Large and hostile workbooks through the real window (offscreen): the grid
// fills while other handlers run on the table as far as it has been read,
// and a crafted file neither freezes the window nor touches the table.
#include "console/app/console.h"
#include "console/app/event_bindings.h"
#include "console/app/main_window.h"
#include "console/table/customer_table.h"
#include "platform/spreadsheet/workbook_file.h"
#include "tests/support/event_loop.h"
#include "tests/support/fakes.h"
#include "workbook_fixtures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHostAddress>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace quorvel::test {
namespace {

class LargeImportTest : public ::testing::Test {
protected:
    LargeImportTest()
    {
        window.setCustomerTable(console.table());
        bindEvents(window, console);
        console.start(0);
        window.show();
    }

    CustomerTable& table() { return console.table(); }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Runs `look` every time the import handles its events.
    void importWhile(const QString& file, const std::function<void()>& look)
    {
        QTimer each;
        QObject::connect(&each, &QTimer::timeout, &each, look);
        each.start(0);
        chooser.willChoose(file);
        window.button(ButtonId::Import)->click();
    }

    SheetRows dataRows() { return dataRowsOf(table()); }

    void setDataRows(const SheetRows& rows) { setDataRowsOf(table(), rows); }

    // A workbook made by crafted_workbook.py; empty on success, else why.
    QString craft(const QString& file, int rows, const char* kind, int mib)
    {
        QProcess tool;
        tool.start(QStringLiteral("/usr/bin/python3"),
                   {qEnvironmentVariable("QUORVEL_SOURCE_DIR")
                        + QStringLiteral("/tests/console/workbook/crafted_workbook.py"),
                    file, QString::number(rows), QString::fromLatin1(kind), QString::number(mib)});
        if (!tool.waitForFinished(120000) || tool.exitCode() != 0)
            return QString::fromUtf8(tool.readAllStandardError());
        return {};
    }

    QList<FakeMessageBoxes::Box>& boxes() { return fakes.boxes.boxes; }

    MainWindow window;
    FakeServices fakes;
    FakeFileChooser chooser;
    FakeDesktopOpener opener;
    FakePause pause;
    Console console{window, ConsoleServices{fakes.clock, fakes.hotkeys, fakes.clipboard, fakes.boxes, chooser,
                                            opener, pause.wait()}};
    QTemporaryDir dir;
};

QStringList customer(int n, const QString& followUp, const QString& status)
{
    return {QStringLiteral("客户%1").arg(n), QStringLiteral("138%1").arg(n, 8, 10, QLatin1Char('0')), followUp,
            status};
}

QStringList customer(int n, const char* followUp, const char* status)
{
    return customer(n, QString::fromUtf8(followUp), QString::fromUtf8(status));
}

struct LargeCase {
    const char* file;
    int rows;
};

class LargeImport : public LargeImportTest, public ::testing::WithParamInterface<LargeCase> {};

// Both readers, each with a sheet long enough for many batches of the grid.
TEST_P(LargeImport, ArrivesWholeAndInOrderWhileTheGridFills)
{
    const LargeCase& c = GetParam();
    SheetRows sheet;
    for (int n = 1; n <= c.rows; ++n)
        sheet.append(customer(n, n % 3 ? QStringLiteral("跟进%1").arg(n) : QString(), QStringLiteral(">>>")));
    const QString file = path(QString::fromLatin1(c.file));
    ASSERT_EQ(writeWorkbookFixture(file, sheet), QString());
    setDataRows(SheetRows(50, customer(0, QStringLiteral("旧"), QString())));

    QTableView* grid = window.grid();
    std::set<int> gridCounts;
    int torn = 0;
    importWhile(file, [&] {
        const int rows = table().gridGetRowCount() - 1;
        const int shown = grid->model()->rowCount();
        gridCounts.insert(shown);
        // The grid never knows of a row the table does not hold, and the
        // table's last row is always one read whole from the sheet.
        const bool importing = rows > 0 && table().gridGetCell(1, 0) == sheet[0][0];
        if (shown > rows || (importing && table().gridGetCell(rows, 0) != sheet[rows - 1][0]))
            ++torn;
    });

    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("加载完成!"));
    EXPECT_EQ(torn, 0);
    EXPECT_TRUE(dataRows() == sheet) << "the table holds the sheet's rows in order";

    // The grid showed rows coming in, not only the end, and now agrees.
    int partial = 0;
    for (int shown : gridCounts)
        partial += shown > 0 && shown < c.rows;
    EXPECT_GE(partial, 2) << "the grid froze until the end";
    EXPECT_EQ(grid->model()->rowCount(), c.rows);
    grid->scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(grid->rowAt(grid->viewport()->height() - 1), c.rows - 1) << "the last row is in the grid";
    EXPECT_EQ(grid->model()->index(c.rows - 1, 1).data().toString(), sheet.last()[1]);
}

INSTANTIATE_TEST_SUITE_P(Readers, LargeImport,
                         ::testing::Values(LargeCase{"large.xlsx", 30000}, LargeCase{"large.xls", 20000}),
                         [](const ::testing::TestParamInfo<LargeCase>& info) {
                             return std::string(
                                 QString::fromLatin1(info.param.file).replace(u'.', u'_').toStdString());
                         });

// An outcome click and a phone's 恢复 during the import act on rows read,
// never on a row that is still to come.
TEST_F(LargeImportTest, HandlersDuringTheImportSeeOnlyTheRowsRead)
{
    constexpr int kRows = 20000;
    constexpr int kDialable = 12000; // the one row a batch may dial
    SheetRows sheet;
    for (int n = 1; n <= kRows; ++n)
        sheet.append(customer(n, QStringLiteral("跟进"), n == kDialable ? QString() : QStringLiteral(">>>")));
    ASSERT_EQ(writeWorkbookFixture(path(QStringLiteral("calls.xlsx")), sheet), QString());

    QTcpSocket phone;
    phone.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")), console.server().serverPort());
    ASSERT_TRUE(phone.waitForConnected(3000));
    ASSERT_TRUE(waitUntil([&] { return console.phoneLink().hasPhone(); }));
    QTest::mouseClick(window.checkBox(CheckBoxId::BatchMode), Qt::LeftButton);
    window.button(ButtonId::BatchDial)->click(); // an empty table: the batch runs, nothing to dial
    ASSERT_EQ(console.batchTimer().timerGetInterval(), 500);

    int clicks = 0;
    int wrongMarks = 0;
    bool resumed = false;
    int rowsWhenDialled = -1;
    importWhile(path(QStringLiteral("calls.xlsx")), [&] {
        const int rows = table().gridGetRowCount() - 1;
        if (rows >= 1000 && rows < kRows && clicks < 5 && rows % 7 == 0) {
            // Every row read has its follow-up: the click has nowhere to go.
            window.button(ButtonId::Outcome1)->click();
            ++clicks;
            for (int r = 1; r <= rows; ++r)
                wrongMarks += table().gridGetCell(r, CustomerColumn::FollowUp) != QStringLiteral("跟进");
        }
        if (!resumed && rows >= kRows / 4) {
            phone.write(QStringLiteral("恢复").toLocal8Bit());
            resumed = true;
        }
        if (rowsWhenDialled < 0 && phone.bytesAvailable() > 0)
            rowsWhenDialled = rows;
    });

    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("加载完成!"));
    EXPECT_EQ(clicks, 5);
    EXPECT_EQ(wrongMarks, 0) << "an outcome went to a row the import had not reached";
    EXPECT_EQ(table().gridGetRowCount(), kRows + 1);
    ASSERT_TRUE(waitUntil([&] { return phone.bytesAvailable() > 0; }));
    EXPECT_EQ(phone.readAll(), sheet[kDialable - 1][1].toLatin1()) << "the batch dialled the one dialable row";
    EXPECT_EQ(table().gridGetCell(kDialable, CustomerColumn::Status), QStringLiteral(">>>"));
    EXPECT_TRUE(rowsWhenDialled < 0 || rowsWhenDialled >= kDialable);
    EXPECT_EQ(window.grid()->currentIndex().row(), kDialable - 1) << "the grid selects the dialled row";
}

TEST_F(LargeImportTest, AnOverlongTokenIsRefusedAndTheTableStaysAsItWas)
{
    const QString file = path(QStringLiteral("token.xlsx"));
    ASSERT_EQ(craft(file, 3000, "token", 16), QString());
    const SheetRows before{customer(1, QStringLiteral("占线"), QStringLiteral(">>>")), customer(2, "", "")};
    setDataRows(before);
    int ticks = 0;
    importWhile(file, [&] { ++ticks; });
    EXPECT_GT(ticks, 0) << "the window handled its events while the part was refused";
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].text.startsWith(QStringLiteral("加载失败"))) << boxes()[0].text.toStdString();
    EXPECT_TRUE(boxes()[0].text.contains(QStringLiteral("XML记号超过8 MB"))) << boxes()[0].text.toStdString();
    EXPECT_TRUE(dataRows() == before) << "the rows read before the fault never reached the table";
    EXPECT_EQ(window.grid()->model()->rowCount(), 2);
}

// A sheet part of 128 MB of blanks before its rows: no row event for the
// whole of it, yet the window's timers go on while it is read.
TEST_F(LargeImportTest, TheWindowHandlesEventsWhileTheWorkbookIsRead)
{
    const QString file = path(QStringLiteral("blanks.xlsx"));
    ASSERT_EQ(craft(file, 3, "blanks", 128), QString());
    setDataRows({customer(9, "", "")});
    int ticksBeforeEmptied = 0;
    importWhile(file, [&] {
        if (table().gridGetCell(1, 0) == QStringLiteral("客户9"))
            ++ticksBeforeEmptied;
    });
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("加载完成!"));
    EXPECT_EQ(dataRows(), (SheetRows{customer(1, "跟进1", "状态1"), customer(2, "跟进2", "状态2"),
                                     customer(3, "跟进3", "状态3")}));
    // The part takes most of a second to get through, and the reader gives
    // the window its events every few tens of milliseconds of it; a read
    // that handled them only between rows gave 3 ticks here, all after it.
    EXPECT_GE(ticksBeforeEmptied, 6);
}

} // namespace
} // namespace quorvel::test
