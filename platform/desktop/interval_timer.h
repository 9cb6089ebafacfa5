#pragma once

#include <QObject>
#include <QTimer>

namespace quorvel {

// A timer whose state is its interval alone: the interval is in
// milliseconds and 0 means stopped. Writing the interval it already has
// changes nothing (a running timer is neither restarted nor re-phased);
// another value stops it and, when greater than 0, starts it again with the
// first tick one interval later. Ticks never pile up while the thread is busy.
class IntervalTimer : public QObject {
    Q_OBJECT
public:
    explicit IntervalTimer(QObject* parent = nullptr);

    void timerSetInterval(int milliseconds);
    int timerGetInterval() const { return m_interval; }

signals:
    void timerTick();

private:
    QTimer m_timer;
    int m_interval = 0;
};

} // namespace quorvel
