// The real window, offscreen, with the real bindings: the operator's clicks
// on the generate, outcome, batch and dial buttons.

#include "console/app/console.h"
#include "console/app/event_bindings.h"
#include "console/app/main_window.h"
#include "platform/desktop/qt_message_boxes.h"
#include "tests/support/event_loop.h"
#include "tests/support/fakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHostAddress>
#include <QMessageBox>
#include <QTableView>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

class DialingWindowTest : public ::testing::Test {
protected:
    // The table and the event bindings are in place before the console starts, so nothing it
    // raises from then on lacks a receiver.
    DialingWindowTest()
    {
        window.setCustomerTable(console.table());
        bindEvents(window, console);
        console.start(0);
        window.show();
    }
    ~DialingWindowTest() override
    {
        // A test may end with a message box still open. It is closed here, while the window and
        // the console still exist, since members are destroyed only after this body.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w))
                box->close();
    }

    void click(ButtonId id) { QTest::mouseClick(window.button(id), Qt::LeftButton); }
    void connectPhone()
    {
        phone.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")), console.server().serverPort());
        ASSERT_TRUE(phone.waitForConnected(3000));
        // A connected socket only shows that the system completed the connection; the console
        // lists the phone once its event loop has run.
        ASSERT_TRUE(waitUntil([&] { return console.phoneLink().hasPhone(); }));
    }
    QByteArray received()
    {
        // The result of the wait is not checked: on a timeout this returns an empty array and the
        // caller's comparison fails.
        waitUntil([&] { return phone.bytesAvailable() > 0; });
        return phone.readAll();
    }

    // The order matters: the boxes and the console keep to the window declared before them, and
    // members are destroyed in reverse, so the window outlasts both.
    MainWindow window;
    FakeServices fakes;
    QtMessageBoxes boxes{&window};
    Console console{
        window, ConsoleServices{fakes.clock, fakes.hotkeys, fakes.clipboard, boxes, fakes.chooser, fakes.opener}};
    QTcpSocket phone;
};

TEST_F(DialingWindowTest, GenerateThenOutcomeButtons)
{
    // No count is typed, so the 20 rows come from the text the count box starts with. The model
    // has one row fewer than the table, as the header is not a model row.
    click(ButtonId::Generate);
    EXPECT_EQ(console.table().gridGetRowCount(), 21);
    EXPECT_EQ(window.grid()->model()->rowCount(), 20);
    EXPECT_EQ(window.gridGetWidth(), 224);
    click(ButtonId::Outcome2);
    click(ButtonId::Outcome9);
    EXPECT_EQ(console.table().gridGetCell(1, CustomerColumn::FollowUp), QStringLiteral("占线"));
    EXPECT_EQ(console.table().gridGetCell(2, CustomerColumn::FollowUp), QStringLiteral("关机"));
}

TEST_F(DialingWindowTest, DialButtonSendsTheClipboardAndTheLabelCountsDown)
{
    connectPhone();
    fakes.clipboard.content = QStringLiteral("13800138000");
    click(ButtonId::Dial);
    EXPECT_EQ(received(), QByteArray("13800138000"));
    EXPECT_EQ(window.editGetText(EditId::Number), QStringLiteral("13800138000"));
    // The label is updated from the event loop, so its text is waited for and not read straight
    // after the click.
    EXPECT_TRUE(waitUntil([&] { return window.labelGetCaption(LabelId::Safety) == QStringLiteral("等待5秒"); }));
}

TEST_F(DialingWindowTest, BatchModeAndTheBatchButtonDialTheFirstRow)
{
    connectPhone();
    QTest::mouseClick(window.checkBox(CheckBoxId::BatchMode), Qt::LeftButton);
    ASSERT_TRUE(window.checkBox(CheckBoxId::BatchMode)->isChecked());
    EXPECT_EQ(window.windowGetSize().height(), 636);
    EXPECT_FALSE(window.button(ButtonId::Dial)->isEnabled());

    click(ButtonId::Generate);
    // Rows 1 to 14 have no number, so the batch passes over them to row 15. The blanks inside the
    // number reach the phone unchanged.
    console.table().gridSetCell(15, CustomerColumn::ContactNumber, QStringLiteral("139 0000 1111"));
    click(ButtonId::BatchDial);
    EXPECT_EQ(received(), QByteArray("139 0000 1111"));
    EXPECT_EQ(console.batchTimer().timerGetInterval(), 500);
    EXPECT_EQ(console.table().gridGetCell(15, CustomerColumn::Status), QStringLiteral(">>>"));
    // Table row 15 is model row 14, because the table counts the header as row 0.
    EXPECT_EQ(window.grid()->currentIndex().row(), 14);
    EXPECT_TRUE(window.grid()->selectionModel()->isRowSelected(14, {}));

    click(ButtonId::Pause);
    EXPECT_EQ(console.batchTimer().timerGetInterval(), 0);
}

TEST_F(DialingWindowTest, InBatchModeOnlyTheHotkeyDialsSingly)
{
    connectPhone();
    fakes.clipboard.content = QStringLiteral("13800138000");
    QTest::mouseClick(window.checkBox(CheckBoxId::BatchMode), Qt::LeftButton);
    // The second click unticks the box, but the dial button stays disabled; only the hotkey below
    // still sends the clipboard.
    QTest::mouseClick(window.checkBox(CheckBoxId::BatchMode), Qt::LeftButton);
    ASSERT_FALSE(window.checkBox(CheckBoxId::BatchMode)->isChecked());
    click(ButtonId::Dial); // still disabled after unticking
    // Gives a wrongly sent number time to arrive; checking at once would pass even if the click
    // had dialled.
    pump(200);
    EXPECT_EQ(phone.bytesAvailable(), 0);
    fakes.hotkeys.press(console.singleDial().dialHotkeyId());
    EXPECT_EQ(received(), QByteArray("13800138000"));
}

TEST_F(DialingWindowTest, NoPhoneBoxLeavesTicksRunning)
{
    QTest::mouseClick(window.checkBox(CheckBoxId::BatchMode), Qt::LeftButton);
    click(ButtonId::Generate);
    console.table().gridSetCell(1, CustomerColumn::ContactNumber, QStringLiteral("111"));
    click(ButtonId::BatchDial);

    // The click above has already returned, so the box does not block its caller and has to be
    // looked for among the top-level widgets. The loop overwrites box with null for widgets of
    // other types, so it is usable only when the wait succeeds, hence the ASSERT.
    QMessageBox* box = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if ((box = qobject_cast<QMessageBox*>(w)) && box->isVisible())
                return true;
        return false;
    }));
    EXPECT_EQ(box->text(), QStringLiteral("手机未连接上！"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("提示："));
    // Without a phone the batch stops and the row's status stays empty, so the row is not marked
    // as dialled.
    EXPECT_EQ(console.batchTimer().timerGetInterval(), 0);
    EXPECT_EQ(console.table().gridGetCell(1, CustomerColumn::Status), QString());
    // The safety timer goes on while the box is open.
    console.safetyInterval().markDialledNow();
    EXPECT_TRUE(waitUntil([&] { return window.labelGetCaption(LabelId::Safety) == QStringLiteral("等待5秒"); }));
}

} // namespace
} // namespace quorvel::test
