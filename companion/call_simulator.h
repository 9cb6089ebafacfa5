#pragma once

#include "companion/call_planner.h"

#include <QDateTime>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QTimer>

namespace quorvel {
class Clock;
}

namespace quorvel::companion {

class CallLog;

struct CallTiming {
    double ringSeconds = 3.0;
    double resumeDelaySeconds = 0.0;
    double speed = 1.0; // divides every wait
    bool autoResume = true;
};

// Dials the numbers it is given, one call at a time: rings, then either a
// call of the planned length or no answer; logs the call and, unless told
// not to, says when it is ready for the next number. A number that comes
// during a call waits for the calls before it.
class CallSimulator : public QObject {
    Q_OBJECT
public:
    CallSimulator(CallTiming timing, CallPlanner& planner, CallLog& log, const Clock& clock,
                  QObject* parent = nullptr);

    void dial(const QString& number);
    int callsMade() const { return m_callsMade; }

signals:
    void numberQueued(const QString& number);
    void ringing(const QString& number);
    void answered(const QString& number);
    void unanswered(const QString& number);
    void callLogged(const QString& record);
    void readyForNext();

private:
    void startNext();
    void onRingEnded();
    void onCallEnded();
    std::chrono::milliseconds scaled(double seconds) const;

    CallTiming m_timing;
    CallPlanner& m_planner;
    CallLog& m_log;
    const Clock& m_clock;
    QQueue<QString> m_waiting;
    QTimer m_timer;
    QString m_number;
    QDateTime m_start;
    PlannedCall m_call;
    enum class Phase { Idle, Ringing, Talking };
    Phase m_phase = Phase::Idle;
    int m_callsMade = 0;
};

} // namespace quorvel::companion
