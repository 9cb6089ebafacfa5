/*
 * Runs a single dial through a whole console, from clipboard text to the bytes that reach a
 * connected phone. A dial copies the clipboard into the number box, and goes on to send only with
 * a phone connected, some text to send and the safety interval over. A send attempt moves the last
 * dial time, while a refusal leaves it alone. The same path is started directly or by hotkey, and
 * the second hotkey stops the batch dialer.
 */
#include "platform/text/gbk_codec.h"
#include "tests/support/console_fixture.h"

namespace quorvel::test {
namespace {

using SingleDialTest = ConsoleFixture;

TEST_F(SingleDialTest, SendsTheClipboardTextAsGbkToTheLastPhone)
{
    PhonePeer& first = connectPhone(QStringLiteral("127.0.0.2"));
    PhonePeer& last = connectPhone(QStringLiteral("127.0.0.1"));
    fakes.clipboard.content = QStringLiteral("  138 0013 8000转1 ");

    console.singleDial().dialFromClipboard();

    // The text goes out untrimmed, inner and outer spaces included, with 转 as the two GBK bytes D7
    // AA. The literal is split because a hex escape takes in every hex digit after it, so the 1
    // would otherwise become part of \xAA.
    EXPECT_EQ(last.takeReceived(), QByteArray("  138 0013 8000\xD7\xAA"
                                              "1 "));
    EXPECT_TRUE(first.receivedNothingFor(100));
    EXPECT_EQ(view.editGetText(EditId::Number), fakes.clipboard.content);
    EXPECT_EQ(console.safetyInterval().lastDialTime(), fakes.clock.now());
    EXPECT_TRUE(fakes.boxes.boxes.isEmpty());
}

// Each case has one reason to refuse. The others are kept out of the way, for instance by 120
// seconds since the last dial, so that a refusal can only come from the reason in the name.
struct RefusedCase {
    const char* name;
    bool phone;
    const char* clipboard;
    int secondsSinceLastDial;
};

class RefusedSingleDial : public ConsoleFixture, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSingleDial, StopsSilentlyAndLeavesTheLastDialTime)
{
    const RefusedCase c = GetParam();
    PhonePeer* phone = c.phone ? &connectPhone() : nullptr;
    // A positive value puts the last dial in the past. With -3 it lies three seconds ahead of the
    // clock, so the elapsed time is negative and the dial is refused.
    const QDateTime last = fakes.clock.now().addSecs(-c.secondsSinceLastDial);
    console.safetyInterval().setLastDialTime(last);
    fakes.clipboard.content = QString::fromUtf8(c.clipboard);

    console.singleDial().dialFromClipboard();

    // The box takes the clipboard's text in every case, "" included.
    EXPECT_EQ(view.editGetText(EditId::Number), fakes.clipboard.content);
    // A refused dial must not restart the wait, or repeated attempts would keep pushing the next
    // allowed dial away.
    EXPECT_EQ(console.safetyInterval().lastDialTime(), last);
    EXPECT_TRUE(fakes.boxes.boxes.isEmpty());
    if (phone) {
        EXPECT_TRUE(phone->receivedNothingFor(150));
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, RefusedSingleDial,
                         ::testing::Values(RefusedCase{"NoPhone", false, "13800138000", 120},
                                           RefusedCase{"EmptyClipboard", true, "", 120},
                                           RefusedCase{"FourSecondsAfterTheLastDial", true, "13800138000", 4},
                                           RefusedCase{"ClockBeforeTheLastDial", true, "13800138000", -3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SingleDialTest, FailedSendStillSetsTheLastDialTime)
{
    PhonePeer& phone = connectPhone();
    phone.resetNow();
    fakes.clipboard.content = QStringLiteral("13800138000");
    // The clock moves on so that the new last dial time can be told apart from any time set
    // earlier.
    fakes.clock.advance(30);

    console.singleDial().dialFromClipboard();

    EXPECT_EQ(console.safetyInterval().lastDialTime(), fakes.clock.now());
    EXPECT_TRUE(fakes.boxes.boxes.isEmpty());
    // The failed attempt starts a full wait of its own, so four seconds later dialling is still
    // blocked.
    fakes.clock.advance(4);
    EXPECT_FALSE(console.safetyInterval().isSafeToDial());
}

TEST_F(SingleDialTest, DialsAgainAfterFiveSecondsButNotAfterFour)
{
    PhonePeer& phone = connectPhone();
    fakes.clipboard.content = QStringLiteral("111");
    console.singleDial().dialFromClipboard();
    ASSERT_EQ(phone.takeReceived(), QByteArray("111"));

    fakes.clipboard.content = QStringLiteral("222");
    fakes.clock.advance(4);
    console.singleDial().dialFromClipboard();
    EXPECT_TRUE(phone.receivedNothingFor(150));
    // This makes five seconds since the first dial. Had the refused attempt at four seconds been
    // recorded, only one second would have passed here and 222 would not be sent.
    fakes.clock.advance(1);
    console.singleDial().dialFromClipboard();
    EXPECT_EQ(phone.takeReceived(), QByteArray("222"));
}

TEST_F(SingleDialTest, SafetyTimerCountsDownAfterADial)
{
    connectPhone();
    fakes.clipboard.content = QStringLiteral("13800138000");
    console.singleDial().dialFromClipboard();
    // The dial itself does not write the label; the next tick of 时钟1 does.
    EXPECT_TRUE(waitUntil([&] { return view.labelGetCaption(LabelId::Safety) == QStringLiteral("等待5秒"); }));
    fakes.clock.advance(4);
    EXPECT_TRUE(waitUntil([&] { return view.labelGetCaption(LabelId::Safety) == QStringLiteral("等待1秒"); }));
    fakes.clock.advance(1);
    EXPECT_TRUE(waitUntil([&] { return view.labelGetCaption(LabelId::Safety) == QStringLiteral("安全"); }));
}

TEST_F(SingleDialTest, HotkeysDialStopTheBatchOrDoNothing)
{
    PhonePeer& phone = connectPhone();
    fakes.clipboard.content = QStringLiteral("13800138000");
    ASSERT_NE(console.singleDial().dialHotkeyId(), 0);
    ASSERT_NE(console.singleDial().pauseHotkeyId(), 0);

    // An id that belongs to neither key must not dial, even though the phone, the clipboard and
    // the safety interval would all allow it.
    fakes.hotkeys.press(console.singleDial().pauseHotkeyId() + 1);
    EXPECT_TRUE(phone.receivedNothingFor(100));

    console.batchDialer().batchDialStep();
    console.batchDialer().setPhoneReady(0);
    // The batch has to be running here, otherwise the zero interval after the key press would
    // prove nothing.
    ASSERT_EQ(batchInterval(), 500);
    fakes.hotkeys.press(console.singleDial().pauseHotkeyId());
    EXPECT_EQ(batchInterval(), 0);
    EXPECT_EQ(console.batchDialer().phoneReady(), 0);
    fakes.hotkeys.press(console.singleDial().pauseHotkeyId()); // no batch running: nothing changes
    EXPECT_EQ(batchInterval(), 0);

    fakes.hotkeys.press(console.singleDial().dialHotkeyId());
    EXPECT_EQ(phone.takeReceived(), QByteArray("13800138000"));
    EXPECT_EQ(console.batchDialer().phoneReady(), 0);
}

TEST_F(SingleDialTest, RefusedHotkeyLeavesTheOtherWorking)
{
    // A refused registration gives id 0; the other key keeps its own id.
    FakeConsoleView otherView;
    FakeServices otherFakes;
    // The refusal has to be in place before the console registers its keys.
    otherFakes.hotkeys.refuse = {Qt::Key_F11};
    Console other(otherView, ConsoleServices{otherFakes.clock, otherFakes.hotkeys, otherFakes.clipboard,
                                             otherFakes.boxes, otherFakes.chooser, otherFakes.opener});
    other.start(0);
    EXPECT_EQ(other.singleDial().dialHotkeyId(), 0);
    // The pause key keeps the second id although the first key failed; it does not move up to
    // kFirstId.
    EXPECT_EQ(other.singleDial().pauseHotkeyId(), Hotkeys::kFirstId + 1);
    other.batchDialer().batchDialStep();
    otherFakes.hotkeys.press(other.singleDial().pauseHotkeyId());
    EXPECT_EQ(other.batchTimer().timerGetInterval(), 0);
}

} // namespace
} // namespace quorvel::test
