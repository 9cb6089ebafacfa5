/*
 * Checks when a new dial is allowed: once five seconds have passed since the last one, read from
 * the wall clock. The tests drive a ManualClock, give SafetyInterval a last dial time, and compare
 * the elapsed seconds, the verdict or the caption it writes to the fake view. Where the clock
 * moves, the last dial time is set first, because the elapsed time is the gap between the two.
 */
#include "console/dial/safety_interval.h"

#include "tests/support/fakes.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

struct SafetyCase {
    int clockAfterLastDial; // seconds; negative: the clock stands before it
    int elapsed;
    bool safe;
    const char* caption;
};

class SafetyArithmetic : public ::testing::TestWithParam<SafetyCase> {};

TEST_P(SafetyArithmetic, ElapsedSecondsSafetyAndCaption)
{
    const SafetyCase c = GetParam();
    ManualClock clock;
    FakeConsoleView view;
    SafetyInterval safety(clock, view);
    safety.setLastDialTime(clock.now());
    clock.advance(c.clockAfterLastDial);

    EXPECT_EQ(safety.secondsSinceLastDial(), c.elapsed);
    EXPECT_EQ(safety.isSafeToDial(), c.safe);
    // This call returns the verdict and also writes the caption, so it has to come before the
    // caption is read.
    EXPECT_EQ(safety.updateSafetyLabel(), c.safe);
    EXPECT_EQ(view.labelGetCaption(LabelId::Safety), QString::fromUtf8(c.caption));
}

// The wait shown is 5 minus the elapsed seconds: 4 elapsed leaves 1, and 5 is the first value that
// counts as safe.
INSTANTIATE_TEST_SUITE_P(WholeSeconds, SafetyArithmetic,
                         ::testing::Values(SafetyCase{0, 0, false, "等待5秒"}, SafetyCase{1, 1, false, "等待4秒"},
                                           SafetyCase{4, 4, false, "等待1秒"}, SafetyCase{5, 5, true, "安全"},
                                           SafetyCase{6, 6, true, "安全"}, SafetyCase{120, 120, true, "安全"},
                                           // Clock set back N seconds: elapsed 1 − N, wait N + 4.
                                           SafetyCase{-1, 0, false, "等待5秒"},
                                           SafetyCase{-3, -2, false, "等待7秒"},
                                           SafetyCase{-10, -9, false, "等待14秒"},
                                           SafetyCase{-3600, -3599, false, "等待3604秒"}));

TEST(SafetyInterval, StartsTwoMinutesBackSoTheFirstDialIsAllowed)
{
    ManualClock clock;
    FakeConsoleView view;
    SafetyInterval safety(clock, view);
    safety.resetAtStart();
    EXPECT_EQ(safety.lastDialTime(), clock.now().addSecs(-120));
    EXPECT_TRUE(safety.updateSafetyLabel());
    EXPECT_EQ(view.labelGetCaption(LabelId::Safety), QStringLiteral("安全"));
}

TEST(SafetyInterval, CountsAcrossMidnight)
{
    ManualClock clock(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)));
    FakeConsoleView view;
    SafetyInterval safety(clock, view);
    safety.markDialledNow();
    clock.advance(5);
    EXPECT_EQ(clock.now().time(), QTime(0, 0, 3));
    EXPECT_EQ(safety.secondsSinceLastDial(), 5);
    EXPECT_TRUE(safety.isSafeToDial());
}

TEST(SafetyInterval, GoesByTheWallClockWhenDaylightSavingEnds)
{
    const QTimeZone berlin("Europe/Berlin");
    if (!berlin.isValid())
        GTEST_SKIP() << "no time-zone data";
    // 02:59:58 summer time, then three real seconds later the clock reads
    // 02:00:01 winter time: the wall clock went back, so no dial yet.
    const QDateTime before(QDate(2026, 10, 25), QTime(0, 59, 58), QTimeZone::utc());
    ManualClock clock(before.toTimeZone(berlin));
    FakeConsoleView view;
    SafetyInterval safety(clock, view);
    safety.markDialledNow();
    // 00:59:58 UTC is 02:59:58 in Berlin at UTC+2; three seconds later the offset is UTC+1, which
    // gives 02:00:01.
    clock.set(before.addSecs(3).toTimeZone(berlin));
    ASSERT_EQ(clock.now().time(), QTime(2, 0, 1));
    // The wall clock moved by -3597 seconds, and by the rule for a clock set back the result is 1
    // - 3597 = -3596.
    EXPECT_EQ(safety.secondsSinceLastDial(), -3596);
    EXPECT_FALSE(safety.isSafeToDial());
}

} // namespace
} // namespace quorvel::test
