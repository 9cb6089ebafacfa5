/*
 * Plays calls one after another on a single-shot timer that times first the ringing and then the
 * talking. dial() puts each number in a queue and starts it only when idle; startNext() takes it
 * out and asks the planner how the call will go. onCallEnded() logs the result and goes back to
 * startNext(), so the chain runs until the queue is empty.
 */
#include "companion/call_simulator.h"

#include "companion/call_log.h"
#include "platform/desktop/clock.h"

#include <cmath>

namespace quorvel::companion {

CallSimulator::CallSimulator(CallTiming timing, CallPlanner& planner, CallLog& log, const Clock& clock,
                             QObject* parent)
    : QObject(parent), m_timing(timing), m_planner(planner), m_log(log), m_clock(clock)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_phase == Phase::Ringing)
            onRingEnded();
        else
            onCallEnded();
    });
}

void CallSimulator::dial(const QString& number)
{
    m_waiting.enqueue(number);
    if (m_phase != Phase::Idle)
        emit numberQueued(number);
    else
        startNext();
}

void CallSimulator::startNext()
{
    if (m_waiting.isEmpty()) {
        m_phase = Phase::Idle;
        return;
    }
    m_number = m_waiting.dequeue();
    m_start = m_clock.now();
    m_call = m_planner.next();
    // Set before ringing() goes out, so a number dialled from a slot is queued rather than started
    // over this call.
    m_phase = Phase::Ringing;
    emit ringing(m_number);
    m_timer.start(scaled(m_timing.ringSeconds));
}

void CallSimulator::onRingEnded()
{
    if (!m_call.answered) {
        emit unanswered(m_number);
        onCallEnded();
        return;
    }
    m_phase = Phase::Talking;
    emit answered(m_number);
    m_timer.start(scaled(m_call.seconds));
}

void CallSimulator::onCallEnded()
{
    const QString record = CallLog::formatRecord(m_start, m_number, m_call.seconds);
    // Appended and counted before callLogged(), because PhoneApp reads both in its slot.
    m_log.append(record);
    ++m_callsMade;
    emit callLogged(record);
    if (m_timing.autoResume) {
        QTimer::singleShot(scaled(m_timing.resumeDelaySeconds), Qt::PreciseTimer, this,
                           &CallSimulator::readyForNext);
    }
    startNext();
}

// With speed 10, a 3-second ring waits 300 ms; the log keeps the unscaled seconds.
std::chrono::milliseconds CallSimulator::scaled(double seconds) const
{
    return std::chrono::milliseconds(std::llround(seconds * 1000.0 / m_timing.speed));
}

} // namespace quorvel::companion
