#include "console/dial/safety_interval.h"

#include "console/view/console_metrics.h"
#include "console/view/console_view.h"
#include "platform/desktop/clock.h"

#include <algorithm>
#include <limits>

namespace quorvel {
namespace {

// Seconds on the local wall clock, not elapsed real time: when the clock is
// set back (by hand or at the end of daylight-saving time) the difference
// must come out negative.
qint64 wallClockSeconds(const QDateTime& t)
{
    return t.date().toJulianDay() * 86400 + t.time().msecsSinceStartOfDay() / 1000;
}

} // namespace

SafetyInterval::SafetyInterval(Clock& clock, ConsoleView& view) : m_clock(clock), m_view(view)
{
    // The window's creation sets it again; until then it must still be a
    // valid time, since an invalid date has no day number to subtract.
    resetAtStart();
}

void SafetyInterval::resetAtStart()
{
    m_lastDialTime = m_clock.now().addSecs(-120);
}

void SafetyInterval::markDialledNow()
{
    m_lastDialTime = m_clock.now();
}

int SafetyInterval::secondsSinceLastDial() const
{
    qint64 d = wallClockSeconds(m_clock.now()) - wallClockSeconds(m_lastDialTime);
    // The difference is taken as a day fraction plus half a millisecond's
    // worth and truncated toward zero, which lifts a negative whole
    // difference by one.
    if (d < 0)
        d += 1;
    return int(std::clamp<qint64>(d, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool SafetyInterval::isSafeToDial() const
{
    return secondsSinceLastDial() - kSafetyIntervalSec >= -kCompareTolerance;
}

bool SafetyInterval::updateSafetyLabel()
{
    if (isSafeToDial()) {
        m_view.labelSetCaption(LabelId::Safety, QStringLiteral("安全"));
        return true;
    }
    // A second reading of the clock: when its second has just changed the
    // caption can read 等待0秒 for one tick.
    const double remaining = kSafetyIntervalSec - secondsSinceLastDial();
    m_view.labelSetCaption(LabelId::Safety,
                           QStringLiteral("等待") + QString::number(remaining, 'g', 13) + QStringLiteral("秒"));
    return false;
}

void SafetyInterval::onSafetyTimerTick()
{
    updateSafetyLabel();
}

} // namespace quorvel
