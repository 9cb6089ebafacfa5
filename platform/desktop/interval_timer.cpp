/*
 * Drives a QTimer by its interval alone and relays its timeouts.
 */
#include "platform/desktop/interval_timer.h"

namespace quorvel {

IntervalTimer::IntervalTimer(QObject* parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &IntervalTimer::timerTick);
}

void IntervalTimer::timerSetInterval(int milliseconds)
{
    if (milliseconds == m_interval)
        return;
    m_interval = milliseconds;
    m_timer.stop();
    // A QTimer started with 0 would fire continuously, so 0 must leave it stopped.
    if (milliseconds > 0)
        m_timer.start(milliseconds);
}

} // namespace quorvel
