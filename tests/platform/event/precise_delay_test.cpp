/*
 * Checks preciseDelay, which blocks its caller for a set time while the event loop goes on serving
 * timers and sockets. The due time is first tested as plain arithmetic, then the real wait is
 * measured from outside. Handlers that run during a wait may start another wait, and the last two
 * tests fix how an inner and an outer delay affect each other. Upper limits are loose to allow for
 * a busy machine; lower limits are tight.
 */
#include "platform/event/precise_delay.h"

#include "tests/support/event_loop.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <ctime>

namespace quorvel {
namespace {

TEST(PreciseDelayDueTime, FollowsTheUnitTable)
{
    struct Case {
        int amount;
        int unit;
        // In steps of 100 ns, negative for a time still to come: 1000 ms is 1000 * 10'000 steps,
        // hence -10'000'000.
        qint64 due;
    };
    const Case cases[] = {
        {1000, 0, -10'000'000},  // one second in milliseconds
        {2, 1, -20'000'000},     // seconds
        {1, 2, -600'000'000},    // a minute
        {1, 3, -36'000'000'000}, // an hour
        {5, 7, -350'000},        // any other unit is itself the multiplier: 35 ms
        {3, -4, 120'000},        // a negative multiplier makes a past time
        {0, 0, 0},
        {-100, 0, 1'000'000},
        {-10, -5, -500'000},                            // two negatives make a wait of 50 ms
        {2'000'000'000, 3, -9'200'000'000'000'000'000}, // beyond the range: the longest wait
    };
    // In the last row, 2'000'000'000 hours would be 7.2e19 steps, more than a qint64 holds (about
    // 9.2e18), so the result must stop at a fixed limit and not wrap round. The streamed values
    // name the row that fails.
    for (const Case& c : cases)
        EXPECT_EQ(preciseDelayDueTime(c.amount, DelayUnit(c.unit)), c.due) << c.amount << " unit " << c.unit;
}

qint64 elapsedMs(const std::function<void()>& run)
{
    QElapsedTimer clock;
    clock.start();
    run();
    return clock.elapsed();
}

TEST(PreciseDelay, ReturnsAtOnceWhenNothingIsLeftToWait)
{
    // No arguments, zero, a negative amount, and a positive amount with a negative unit: 5 * -7
    // gives a time 35 ms in the past.
    for (const auto& call : std::initializer_list<std::function<bool()>>{
             [] { return preciseDelay(); }, [] { return preciseDelay(0); }, [] { return preciseDelay(-100); },
             [] { return preciseDelay(5, DelayUnit(-7)); }}) {
        // Starts as false, so that a true below must come from the call.
        bool result = false;
        EXPECT_LT(elapsedMs([&] { result = call(); }), 50);
        EXPECT_TRUE(result);
    }
}

TEST(PreciseDelay, AnOddUnitCountsInThatManyMilliseconds)
{
    const qint64 ms = elapsedMs([] { EXPECT_TRUE(preciseDelay(5, DelayUnit(7))); });
    // 5 * 7 is 35 ms; one less is accepted because elapsed() drops fractions of a millisecond.
    EXPECT_GE(ms, 34);
    EXPECT_LT(ms, 1000);
}

TEST(PreciseDelay, SecondsAsTheUnit)
{
    const qint64 ms = elapsedMs([] { preciseDelay(2, DelayUnit::Seconds); });
    EXPECT_GE(ms, 1990);
    EXPECT_LT(ms, 4000);
}

// A phone on the loopback link, already connected.
struct LoopbackPeer {
    QTcpServer server;
    QTcpSocket phone;
    QTcpSocket* accepted = nullptr;

    LoopbackPeer()
    {
        // Port 0 lets the system pick a free port, which the phone then asks the server for.
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        phone.connectToHost(QHostAddress::LocalHost, server.serverPort());
        EXPECT_TRUE(test::waitUntil([&] {
            // The phone can count as connected before the server has handed out its socket, so
            // both sides are awaited. The accepted socket is a child of the server and is deleted
            // with it.
            if (!accepted)
                accepted = server.nextPendingConnection();
            return accepted && phone.state() == QAbstractSocket::ConnectedState;
        }));
    }
};

TEST(PreciseDelay, TicksAndPhoneMessagesAreHandledDuringTheWaitWithoutSpinning)
{
    LoopbackPeer peer;
    ASSERT_NE(peer.accepted, nullptr);

    QElapsedTimer clock;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] { ++ticks; });
    ticker.start(100);

    QByteArray received;
    qint64 receivedAtMs = -1;
    QObject::connect(peer.accepted, &QTcpSocket::readyRead, peer.accepted, [&] {
        received += peer.accepted->readAll();
        receivedAtMs = clock.elapsed();
    });
    // Written from a timer, so the message is sent while preciseDelay is already waiting on this
    // same thread.
    QTimer::singleShot(300, &peer.phone, [&] { peer.phone.write(QByteArrayLiteral("\xbb\xd6\xb8\xb4")); });

    const std::clock_t cpuBefore = std::clock();
    clock.start();
    EXPECT_TRUE(preciseDelay(1000));
    const qint64 wallMs = clock.elapsed();
    // std::clock counts the processor time of the process, not time passed: a busy loop would show
    // about 1000 ms here, a sleeping wait very little.
    const double cpuMs = double(std::clock() - cpuBefore) * 1000.0 / CLOCKS_PER_SEC;

    EXPECT_GE(wallMs, 999);
    EXPECT_LT(wallMs, 3000);
    EXPECT_GE(ticks, 5) << "ticks wait until the delay is over";
    EXPECT_EQ(received, QByteArrayLiteral("\xbb\xd6\xb8\xb4"));
    EXPECT_GE(receivedAtMs, 250);
    EXPECT_LT(receivedAtMs, wallMs) << "the message was handled during the wait";
    EXPECT_LT(cpuMs, 300.0) << "a second's wait must sleep, not spin";
}

TEST(PreciseDelay, ANestedDelayMakesTheOuterOneLastUntilItEnds)
{
    QElapsedTimer clock;
    qint64 innerStart = -1;
    qint64 innerEnd = -1;
    // The inner delay runs from about 200 to 1200 ms. The outer one is due at 1000, but its call
    // lies beneath this handler on the stack and cannot return before the handler does, so it ends
    // at about 1200.
    QTimer::singleShot(200, qApp, [&] {
        innerStart = clock.elapsed();
        preciseDelay(1000);
        innerEnd = clock.elapsed();
    });
    clock.start();
    preciseDelay(1000);
    const qint64 outer = clock.elapsed();

    ASSERT_GE(innerStart, 0) << "the click came during the wait";
    ASSERT_GE(innerEnd, 0) << "the inner handler ended before the outer delay";
    EXPECT_GE(innerEnd - innerStart, 999);
    EXPECT_GE(outer, innerEnd);
    EXPECT_GE(outer, 1150);
    EXPECT_LT(outer, 2500) << "once the inner one ends, the outer time has passed already";
}

TEST(PreciseDelay, AnInnerDelayEndingFirstLeavesTheOuterToItsOwnTime)
{
    QElapsedTimer clock;
    qint64 innerEnd = -1;
    // Here the inner delay is over at about 300 ms, and its end must not wake the outer one, which
    // still has some 500 ms to go.
    QTimer::singleShot(100, qApp, [&] {
        preciseDelay(200);
        innerEnd = clock.elapsed();
    });
    clock.start();
    preciseDelay(800);
    const qint64 outer = clock.elapsed();
    ASSERT_GE(innerEnd, 0);
    EXPECT_LT(innerEnd, 700);
    EXPECT_GE(outer, 799);
    EXPECT_LT(outer, 2000);
}

} // namespace
} // namespace quorvel
