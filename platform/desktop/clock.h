#pragma once

#include <QDateTime>

namespace quorvel {

// Local wall-clock time in whole seconds. Behind an interface so that tests
// can set the time, move it back and step it second by second.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override
    {
        QDateTime t = QDateTime::currentDateTime();
        t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
        return t;
    }
};

} // namespace quorvel
