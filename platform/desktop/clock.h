#pragma once

#include <QDateTime>

#include <ctime>

namespace quorvel {

// Local wall-clock time in whole seconds. Behind an interface so that tests
// can set the time, move it back and step it second by second.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

// Converting to local time is dear (microseconds), and a batch step reads
// the clock for every row; within one second the answer is the same, so it
// is worked out once per second.
class SystemClock final : public Clock {
public:
    QDateTime now() const override
    {
        const std::time_t second = std::time(nullptr);
        if (second != m_second || !m_now.isValid()) {
            m_second = second;
            m_now = QDateTime::fromSecsSinceEpoch(qint64(second));
        }
        return m_now;
    }

private:
    mutable std::time_t m_second = 0;
    mutable QDateTime m_now;
};

} // namespace quorvel
