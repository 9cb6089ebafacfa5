#include "platform/event/precise_delay.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace quorvel {
namespace {

double millisecondsPerUnit(DelayUnit unit)
{
    switch (unit) {
    case DelayUnit::Milliseconds:
        return 1;
    case DelayUnit::Seconds:
        return 1000;
    case DelayUnit::Minutes:
        return 60000;
    case DelayUnit::Hours:
        return 3600000;
    }
    return double(int(unit));
}

// The next timer period: what is left, rounded up to whole milliseconds so
// the timer never fires before the deadline, and kept within QTimer's range.
std::chrono::milliseconds nextPeriod(const QDeadlineTimer& deadline)
{
    const qint64 leftNs = deadline.remainingTimeNSecs();
    if (leftNs < 0) // a deadline too far off to be expressed
        return std::chrono::milliseconds(std::numeric_limits<int>::max());
    const qint64 ms = leftNs / 1000000 + (leftNs % 1000000 ? 1 : 0);
    return std::chrono::milliseconds(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max()));
}

} // namespace

qint64 preciseDelayDueTime(int amount, DelayUnit unit)
{
    const double due = double(amount) * millisecondsPerUnit(unit) * -10000.0;
    // Far beyond any caller, but a double outside the range must not be
    // converted: clamp to the longest wait that can be expressed.
    constexpr double kLimit = 9.2e18;
    if (due <= -kLimit)
        return -qint64(kLimit);
    if (due >= kLimit)
        return qint64(kLimit);
    return qint64(std::trunc(due));
}

bool preciseDelay(int amount, DelayUnit unit)
{
    const qint64 due = preciseDelayDueTime(amount, unit);
    if (due >= 0)
        return true;
    constexpr qint64 kLongest = std::numeric_limits<qint64>::max() / 100;
    const QDeadlineTimer deadline(std::chrono::nanoseconds(std::min(-due, kLongest) * 100), Qt::PreciseTimer);

    // Without an event loop there is nothing to keep responsive: just sleep.
    if (!QAbstractEventDispatcher::instance()) {
        while (!deadline.hasExpired())
            QThread::usleep(quint64(std::clamp<qint64>(deadline.remainingTimeNSecs() / 1000, 1, 1'000'000'000)));
        return true;
    }

    // Our own timer wakes the wait; the loop ends only when that timer has
    // seen the deadline pass. While a nested wait runs inside processEvents,
    // this timer can fire there: it then just marks the wait as over.
    bool over = false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        if (deadline.hasExpired())
            over = true;
        else
            timer.start(nextPeriod(deadline));
    });
    timer.start(nextPeriod(deadline));
    while (!over)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return true;
}

void waitResponsively(std::chrono::milliseconds time)
{
    preciseDelay(int(std::clamp<std::chrono::milliseconds::rep>(time.count(), 0, std::numeric_limits<int>::max())));
}

} // namespace quorvel
