/*
 * Tests how the batch dialer picks table rows, paces its dials and stops, using the whole console
 * with phones on real sockets. A batch step starts a 500 ms timer and tries one dial; later ticks
 * and phone resumes try again. A dial needs batch mode ticked, a ready phone, five seconds since
 * the last dial and a row with a number and an empty status. The safety interval reads a fake
 * clock while the timer runs in real time, so tests advance the clock and then let events run.
 */
#include "tests/support/console_fixture.h"

#include <QElapsedTimer>

namespace quorvel::test {
namespace {

class BatchTest : public ConsoleFixture {
protected:
    BatchDialer& batch() { return console.batchDialer(); }
    // Numbers only, every status empty.
    void fillNumbers(const QStringList& numbers)
    {
        QList<QStringList> rows;
        // The second cell is the number and the fourth is the status.
        for (const QString& n : numbers)
            rows.append({QString(), n, QString(), QString()});
        fillTable(rows);
    }
    // Starts a batch in batch mode and expects its first dial to reach the phone.
    void startAndExpectFirstDial(PhonePeer& phone, const QByteArray& number)
    {
        // Ticked before the step, because in the unticked mode a step starts the timer but dials
        // nothing.
        tickBatchMode(true);
        batch().batchDialStep();
        // A failed ASSERT leaves this helper but not the calling test, which then carries on with
        // its own checks.
        ASSERT_EQ(phone.takeReceived(), number);
    }
};

// Row 1 gets the dialled mark and the selection, while row 2 stays empty. The phone is no longer
// ready after the send, so the next row has to wait for a resume as well as for the interval.
TEST_F(BatchTest, SuccessfulSendMarksSelectsAndWaits)
{
    PhonePeer& phone = connectPhone();
    fillNumbers({QStringLiteral("111"), QStringLiteral("222")});
    startAndExpectFirstDial(phone, "111");
    EXPECT_EQ(batchInterval(), 500);
    EXPECT_EQ(status(1), QStringLiteral(">>>"));
    EXPECT_EQ(status(2), QString());
    EXPECT_EQ(view.selectedRow, 1);
    EXPECT_EQ(view.editGetText(EditId::Number), QStringLiteral("111"));
    EXPECT_EQ(console.safetyInterval().lastDialTime(), fakes.clock.now());
    EXPECT_EQ(batch().phoneReady(), 0);
}

// What a test does next after the first batch dial, and what it expects.
enum class Do { Advance, Resume, ExpectNoDial, ExpectDialNow, ExpectDialByTick };
// The seconds are read by Advance alone; the other actions leave them at 0.
struct PacingStep {
    Do action;
    int seconds = 0;
};
// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct PacingCase {
    const char* name;
    QList<PacingStep> steps;
};

class BatchPacing : public BatchTest, public ::testing::WithParamInterface<PacingCase> {};

// Plays the steps of one case after row 1 has been dialled. Both conditions for row 2, the five
// seconds and the resume, can be met in either order; the one that comes last decides whether the
// dial happens inside the resume call or at the next tick.
TEST_P(BatchPacing, NextRowWaitsForFiveSecondsAndTheResume)
{
    PhonePeer& phone = connectPhone();
    fillNumbers({QStringLiteral("111"), QStringLiteral("222")});
    startAndExpectFirstDial(phone, "111");
    for (const PacingStep& step : GetParam().steps) {
        switch (step.action) {
        case Do::Advance:
            fakes.clock.advance(step.seconds);
            break;
        case Do::Resume:
            batch().onPhoneResumed();
            break;
        case Do::ExpectNoDial:
            // Long enough for the batch timer to tick at least once.
            EXPECT_TRUE(phone.receivedNothingFor(1100));
            EXPECT_EQ(status(2), QString());
            break;
        // The status is checked before takeReceived, which lets events run and could hide a dial
        // made by a tick.
        case Do::ExpectDialNow:
            // Dialled within the call above, before any tick.
            EXPECT_EQ(status(2), QStringLiteral(">>>"));
            EXPECT_EQ(phone.takeReceived(), QByteArray("222"));
            break;
        case Do::ExpectDialByTick:
            // Advancing the clock triggers nothing by itself, so row 2 is still empty until the
            // event loop delivers a tick.
            EXPECT_EQ(status(2), QString());
            EXPECT_EQ(phone.takeReceived(), QByteArray("222"));
            EXPECT_EQ(status(2), QStringLiteral(">>>"));
            break;
        }
    }
}

// The interval counts from the dial, not from the resume: 2 s, a resume and 3 s more make 5 and
// allow the dial. The case with 4 s and then 1 s shows that 4 is too few and exactly 5 is enough.
// Sixty seconds without a resume dial nothing.
INSTANTIATE_TEST_SUITE_P(
    Orders, BatchPacing,
    ::testing::Values(
        PacingCase{"FiveSecondsThenResume",
                   {{Do::Advance, 5}, {Do::ExpectNoDial}, {Do::Resume}, {Do::ExpectDialNow}}},
        PacingCase{"ResumeThenFiveSeconds",
                   {{Do::Advance, 2}, {Do::Resume}, {Do::ExpectNoDial}, {Do::Advance, 3}, {Do::ExpectDialByTick}}},
        PacingCase{"ResumeAtOnceThenFourThenOneSecond",
                   {{Do::Resume}, {Do::Advance, 4}, {Do::ExpectNoDial}, {Do::Advance, 1}, {Do::ExpectDialByTick}}},
        PacingCase{"NoResumeNoDial", {{Do::Advance, 60}, {Do::ExpectNoDial}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatchTest, ResumeWhileStoppedOnlyMakesThePhoneReady)
{
    PhonePeer& phone = connectPhone();
    fillNumbers({QStringLiteral("111"), QStringLiteral("222")});
    startAndExpectFirstDial(phone, "111");
    batch().pauseBatch();
    // Past the five seconds, so the paused timer is all that keeps the resume from dialling.
    fakes.clock.advance(10);
    batch().onPhoneResumed();
    EXPECT_EQ(batch().phoneReady(), 1);
    EXPECT_EQ(batchInterval(), 0);
    // Longer than one 500 ms period, so a timer that was still running would have dialled by now.
    EXPECT_TRUE(phone.receivedNothingFor(700));
    batch().batchDialStep(); // the next click dials at once
    EXPECT_EQ(phone.takeReceived(), QByteArray("222"));
}

TEST_F(BatchTest, PassesOverMarkedRowsAndRowsWithoutNumber)
{
    PhonePeer& phone = connectPhone();
    // Rows 1 to 3 carry marks, and the single space in row 4 also counts as a status. Row 5 has no
    // number. Row 6 holds two spaces, which are not trimmed and so count as a number: it is the
    // first row to be dialled, and row 7 stays untouched.
    fillTable({{QString(), QStringLiteral("111"), QString(), QStringLiteral(">>>")},
               {QString(), QStringLiteral("222"), QString(), QStringLiteral("×")},
               {QString(), QStringLiteral("333"), QString(), QStringLiteral("已联系")},
               {QString(), QStringLiteral("444"), QString(), QStringLiteral(" ")},
               {QStringLiteral("无号码"), QString(), QString(), QString()},
               {QString(), QStringLiteral("  "), QString(), QString()},
               {QString(), QStringLiteral("777"), QString(), QString()}});
    startAndExpectFirstDial(phone, "  ");
    const QStringList expected = {QStringLiteral(">>>"),
                                  QStringLiteral("×"),
                                  QStringLiteral("已联系"),
                                  QStringLiteral(" "),
                                  QString(),
                                  QStringLiteral(">>>"),
                                  QString()};
    for (int r = 1; r <= 7; ++r)
        EXPECT_EQ(status(r), expected[r - 1]) << r;
}

TEST_F(BatchTest, StatusEmptiedByHandAboveIsDialledNext)
{
    PhonePeer& phone = connectPhone();
    fillNumbers({QStringLiteral("111"), QStringLiteral("222"), QStringLiteral("333")});
    startAndExpectFirstDial(phone, "111");
    fakes.clock.advance(5);
    batch().onPhoneResumed();
    ASSERT_EQ(phone.takeReceived(), QByteArray("222"));
    // Rows 1 and 2 are already dialled. The search starts at the top each time, so the emptied row
    // 1 comes before row 3, which has not been dialled yet.
    console.table().gridSetCell(1, CustomerColumn::Status, QString());
    fakes.clock.advance(5);
    batch().onPhoneResumed();
    EXPECT_EQ(phone.takeReceived(), QByteArray("111"));
    EXPECT_EQ(status(3), QString());
}

TEST_F(BatchTest, FailedSendMarksTheRowAndTheNextTickDialsTheNextRow)
{
    PhonePeer& survivor = connectPhone(QStringLiteral("127.0.0.2"));
    PhonePeer& broken = connectPhone(QStringLiteral("127.0.0.1")); // the last entry: dials go here
    fillNumbers({QStringLiteral("111"), QStringLiteral("222")});
    const QDateTime lastBefore = console.safetyInterval().lastDialTime();
    // No events run between the reset and the step below, so the console still lists this phone as
    // its last entry and sends the dial to it.
    broken.resetNow();
    tickBatchMode(true);

    batch().batchDialStep();
    EXPECT_EQ(status(1), QStringLiteral("×"));
    // A failed send leaves the last dial time alone and the phone ready, so the next row needs
    // neither the five seconds nor a resume.
    EXPECT_EQ(console.safetyInterval().lastDialTime(), lastBefore);
    EXPECT_EQ(batch().phoneReady(), 1);
    EXPECT_EQ(batchInterval(), 500);
    // A failed row is not selected; -1 is the view's value from before any selection.
    EXPECT_EQ(view.selectedRow, -1);

    // The console now sees the reset; the next tick dials the next row at once.
    EXPECT_EQ(survivor.takeReceived(), QByteArray("222"));
    EXPECT_EQ(status(2), QStringLiteral(">>>"));
    EXPECT_EQ(status(1), QStringLiteral("×"));
}

TEST_F(BatchTest, NoPhoneStopsTheBatchWithTheBoxAndLeavesTheStatus)
{
    fillNumbers({QStringLiteral("111")});
    tickBatchMode(true);
    batch().batchDialStep();
    // The missing phone stops the timer, so the box does not come back with each tick. The row
    // keeps its empty status and can be dialled by a later batch.
    EXPECT_EQ(batchInterval(), 0);
    EXPECT_EQ(status(1), QString());
    EXPECT_EQ(view.editGetText(EditId::Number), QStringLiteral("111"));
    ASSERT_EQ(fakes.boxes.boxes.size(), 1);
    EXPECT_EQ(fakes.boxes.boxes[0].text, QStringLiteral("手机未连接上！"));
    EXPECT_EQ(fakes.boxes.boxes[0].title, QStringLiteral("提示："));
    EXPECT_EQ(fakes.boxes.boxes[0].icon, MessageBoxes::Icon::None);
    // While the box is open a resume only makes the phone ready.
    batch().setPhoneReady(0);
    // The timer is at 0, so the resume tries no dial and opens no second box.
    batch().onPhoneResumed();
    EXPECT_EQ(fakes.boxes.boxes.size(), 1);
    EXPECT_EQ(batch().phoneReady(), 1);
}

TEST_F(BatchTest, NoPhoneWithinTheIntervalShowsTheBoxOnlyOnceItHasPassed)
{
    fillNumbers({QStringLiteral("111")});
    // The last dial was two seconds ago, so the clock's later step of three completes the five.
    console.safetyInterval().setLastDialTime(fakes.clock.now().addSecs(-2));
    tickBatchMode(true);
    batch().batchDialStep();
    // At least one tick passes in this time. The interval is checked before the phone, so there is
    // no box yet and the timer keeps running.
    pump(700);
    EXPECT_TRUE(fakes.boxes.boxes.isEmpty());
    EXPECT_EQ(batchInterval(), 500);
    fakes.clock.advance(3);
    EXPECT_TRUE(waitUntil([&] { return !fakes.boxes.boxes.isEmpty(); }));
    EXPECT_EQ(batchInterval(), 0);
}

TEST_F(BatchTest, NothingToDialShowsNothingEvenWithoutPhone)
{
    tickBatchMode(true);
    batch().batchDialStep(); // header only
    // One row has no number and the other is already marked, so there is nothing to dial. The row
    // search comes before the phone check, which is why no box appears although no phone is
    // connected.
    fillTable({{QString(), QString(), QString(), QString()},
               {QString(), QStringLiteral("1"), QString(), QStringLiteral(">>>")}});
    batch().batchDialStep();
    pump(700);
    EXPECT_TRUE(fakes.boxes.boxes.isEmpty());
    EXPECT_EQ(batchInterval(), 500);
}

TEST_F(BatchTest, UntickedBatchModeStartsTheTimerButDialsNothing)
{
    PhonePeer& phone = connectPhone();
    fillNumbers({QStringLiteral("111")});
    batch().batchDialStep();
    EXPECT_EQ(batchInterval(), 500);
    // Even with the timer running and the phone ready, a resume dials nothing while batch mode is
    // unticked.
    batch().onPhoneResumed();
    EXPECT_TRUE(phone.receivedNothingFor(700));
    EXPECT_EQ(status(1), QString());
    // Ticking the box stops the timer: the batch button must be pressed again.
    tickBatchMode(true);
    batch().onBatchModeToggled();
    EXPECT_EQ(batchInterval(), 0);
    EXPECT_TRUE(phone.receivedNothingFor(700));
}

enum class Stop { PauseButton, CtrlF12, Generate, RefusedGenerate, TickBatchMode, UntickBatchMode };
class BatchStops : public BatchTest, public ::testing::WithParamInterface<Stop> {};

// Each way of stopping is applied to a running batch with row 2 still to dial. Afterwards neither
// the passing of time nor a resume may start it again.
TEST_P(BatchStops, EveryStopLeavesTheTimerAtZero)
{
    PhonePeer& phone = connectPhone();
    fillNumbers({QStringLiteral("111"), QStringLiteral("222")});
    startAndExpectFirstDial(phone, "111");
    switch (GetParam()) {
    case Stop::PauseButton:
        batch().pauseBatch();
        break;
    case Stop::CtrlF12:
        fakes.hotkeys.press(console.singleDial().pauseHotkeyId());
        break;
    case Stop::Generate:
        console.tableEditor().onGenerateClicked();
        break;
    case Stop::RefusedGenerate:
        // A row count of 9 makes the editor refuse to generate, yet the click still stops the
        // batch.
        view.editSetText(EditId::RowCount, QStringLiteral("9"));
        console.tableEditor().onGenerateClicked();
        break;
    case Stop::TickBatchMode:
        // The box is already ticked from the start of the batch, so calling the handler is enough
        // here.
        batch().onBatchModeToggled();
        break;
    case Stop::UntickBatchMode:
        tickBatchMode(false);
        batch().onBatchModeToggled();
        break;
    }
    EXPECT_EQ(batchInterval(), 0);
    // With the five seconds over and the resume below, the stopped timer is the one thing left
    // that holds row 2 back.
    fakes.clock.advance(10);
    EXPECT_EQ(batch().phoneReady(), 0);
    batch().onPhoneResumed(); // a resume does not start a stopped batch
    EXPECT_EQ(batchInterval(), 0);
    EXPECT_TRUE(phone.receivedNothingFor(700));
}

INSTANTIATE_TEST_SUITE_P(Stops, BatchStops,
                         ::testing::Values(Stop::PauseButton, Stop::CtrlF12, Stop::Generate, Stop::RefusedGenerate,
                                           Stop::TickBatchMode, Stop::UntickBatchMode));

// The first toggle raises the height from 179 to 636 and keeps the width. Unticking undoes neither
// this nor the disabled dial button. The lookups fall back to true, so a button that was never
// disabled fails the test.
TEST_F(BatchTest, BatchModeToggleGrowsTheWindowAndDisablesDialForGood)
{
    view.size = QSize(250, 179);
    tickBatchMode(true);
    batch().onBatchModeToggled();
    EXPECT_EQ(view.size, QSize(250, 636));
    EXPECT_FALSE(view.enabled.value(ButtonId::Dial, true));
    tickBatchMode(false);
    batch().onBatchModeToggled();
    EXPECT_EQ(view.size, QSize(250, 636));
    EXPECT_FALSE(view.enabled.value(ButtonId::Dial, true));
}

TEST_F(BatchTest, SingleDialHoldsTheBatchBackFiveSeconds)
{
    PhonePeer& phone = connectPhone();
    fillNumbers({QStringLiteral("111")});
    // The dial hotkey sends the clipboard text, here 999.
    fakes.clipboard.content = QStringLiteral("999");
    fakes.hotkeys.press(console.singleDial().dialHotkeyId());
    ASSERT_EQ(phone.takeReceived(), QByteArray("999"));
    tickBatchMode(true);
    batch().batchDialStep();
    EXPECT_TRUE(phone.receivedNothingFor(700));
    // The single dial leaves the phone ready, so the shared safety interval alone delays the
    // batch.
    EXPECT_EQ(batch().phoneReady(), 1);
    fakes.clock.advance(5);
    EXPECT_EQ(phone.takeReceived(), QByteArray("111"));
}

// The table is empty, so both clicks concern nothing but the timer. The second comes about 350 ms
// into the first 500 ms period and must not begin a new one.
TEST_F(BatchTest, ClickWhileRunningKeepsTheTickRhythm)
{
    tickBatchMode(true);
    QElapsedTimer sinceStart;
    qint64 firstTickAt = -1;
    QObject::connect(&console.batchTimer(), &IntervalTimer::timerTick, &console, [&] {
        if (firstTickAt < 0)
            firstTickAt = sinceStart.elapsed();
    });
    sinceStart.start();
    batch().batchDialStep();
    pump(350);
    // If a tick had come before the second click, the times below would say nothing about a
    // restart.
    ASSERT_LT(firstTickAt, 0);
    batch().batchDialStep();
    ASSERT_TRUE(waitUntil([&] { return firstTickAt >= 0; }));
    // A restart at the second click would put the first tick at 850 ms or later.
    EXPECT_GE(firstTickAt, 450);
    // Leaves room for a late tick but stays below the 850 ms that a restart would give.
    EXPECT_LT(firstTickAt, 800);
}

// Fills the console's send path to a phone that reads nothing: its receive
// buffer and the console's send buffer. Bounded: a few MB do it on loopback.
bool fillUntilFull(TcpServerControl& server, const QString& address)
{
    const QByteArray chunk(1024 * 1024, '9');
    // Returns true at the first refused chunk, or false after 256 MB, so the test fails instead of
    // looping for ever.
    for (int i = 0; i < 256; ++i)
        if (!server.serverSend(address, chunk))
            return true;
    return false;
}

TEST_F(BatchTest, APhoneThatStopsReadingFailsTheDialAfterAShortWait)
{
    PhonePeer& stalled = connectPhone(QStringLiteral("127.0.0.6"));
    stalled.socket().setReadBufferSize(1); // it takes one byte, then reads no more
    // The last entry is the one that dials go to, so this is the path that has to be full.
    const QString address = console.phoneLink().phoneClients().last();
    ASSERT_TRUE(fillUntilFull(console.server(), address));
    fillNumbers({QStringLiteral("13800138000"), QStringLiteral("13900139000")});
    tickBatchMode(true);

    QElapsedTimer waited;
    waited.start();
    batch().batchDialStep(); // blocks while the send waits, as the window does
    // The limit is in seconds. The check allows 100 ms less for timer precision, and the next one
    // allows 3 s more for a slow machine.
    EXPECT_GE(waited.elapsed(), PhoneLink::kSendWaitLimit * 1000 - 100) << "the send waits for the phone";
    EXPECT_LT(waited.elapsed(), PhoneLink::kSendWaitLimit * 1000 + 3000) << "and no longer";
    EXPECT_EQ(status(1), QStringLiteral("×"));
    // One step tries one row: the failed dial does not move on to row 2 within the same call.
    EXPECT_EQ(status(2), QString());
    // A send that times out is not a disconnect, so the entry remains until the connection itself
    // closes.
    EXPECT_EQ(console.phoneLink().phoneClients(), QStringList{address}) << "the phone stays listed";
}

} // namespace
} // namespace quorvel::test
