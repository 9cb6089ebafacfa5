/*
 * Checks when IntervalTimer ticks, with pump() running the event loop for a set time between
 * calls. Ticks arrive through that loop, so none is counted while it is not running.
 */
#include "platform/desktop/interval_timer.h"

#include "tests/support/event_loop.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::test::pump;

TEST(IntervalTimer, ZeroIsStoppedAndTheSameValueNeverRephases)
{
    IntervalTimer t;
    int ticks = 0;
    QObject::connect(&t, &IntervalTimer::timerTick, &t, [&] { ++ticks; });
    pump(150);
    EXPECT_EQ(ticks, 0);
    t.timerSetInterval(100);
    pump(60);
    t.timerSetInterval(100); // at 60 ms: must not restart, so the tick still falls at 100
    // Now about 120 ms in: the first phase has ticked at 100, while a restart at 60 would not tick
    // before 160.
    pump(60);
    EXPECT_EQ(ticks, 1);
    t.timerSetInterval(0);
    EXPECT_EQ(t.timerGetInterval(), 0);
    pump(250);
    EXPECT_EQ(ticks, 1);
}

TEST(IntervalTimer, AnotherValueRestartsOneIntervalLater)
{
    IntervalTimer t;
    QElapsedTimer clock;
    qint64 firstTick = -1;
    QObject::connect(&t, &IntervalTimer::timerTick, &t, [&] {
        if (firstTick < 0)
            firstTick = clock.elapsed();
    });
    t.timerSetInterval(100);
    pump(80);
    clock.start();
    t.timerSetInterval(200);
    pump(300);
    // On this clock the old phase would tick at about 20 ms and a restart at 200. No tick at all
    // leaves -1, which fails too.
    EXPECT_GE(firstTick, 190);
}

TEST(IntervalTimer, TicksDoNotPileUpWhileTheThreadIsBusy)
{
    IntervalTimer t;
    int ticks = 0;
    QObject::connect(&t, &IntervalTimer::timerTick, &t, [&] { ++ticks; });
    t.timerSetInterval(20);
    QThread::msleep(300); // busy for 15 intervals
    pump(10);
    EXPECT_LE(ticks, 1);
}
