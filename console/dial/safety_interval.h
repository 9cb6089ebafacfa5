#pragma once

#include <QDateTime>

namespace quorvel {

class Clock;
class ConsoleView;

// Paces every dial, single or batch: at least kSafetyIntervalSec whole
// seconds of the clock between two dials. The state is worked out afresh
// from the clock at every test, so nothing here ticks by itself.
class SafetyInterval {
public:
    SafetyInterval(Clock& clock, ConsoleView& view);

    const QDateTime& lastDialTime() const { return m_lastDialTime; }
    void setLastDialTime(const QDateTime& time) { m_lastDialTime = time; }
    // lastDialTime = two minutes before now, so the first dial is allowed at once.
    void resetAtStart();
    // lastDialTime = the clock read at this moment.
    void markDialledNow();

    // now − lastDialTime in whole seconds of the local wall clock, one second
    // nearer zero when the clock stands before lastDialTime.
    int secondsSinceLastDial() const;
    bool isSafeToDial() const;
    // Writes "安全" or "等待N秒" into the safety label; returns the safety
    // result the caption was chosen on.
    bool updateSafetyLabel();
    void onSafetyTimerTick();

private:
    Clock& m_clock;
    ConsoleView& m_view;
    QDateTime m_lastDialTime;
};

} // namespace quorvel
