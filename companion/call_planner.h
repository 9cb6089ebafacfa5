#pragma once

#include <QRandomGenerator>
#include <QString>

namespace quorvel::companion {

struct PlannedCall {
    bool answered = true;
    int seconds = 0; // 0 when not answered
};

// Decides how each call goes: answered by the Y/N pattern (cycled) or, with
// no pattern, by chance with the unanswered share; answered calls last a
// whole number of seconds within [minSeconds, maxSeconds].
class CallPlanner {
public:
    CallPlanner(QString answerPattern, double unansweredShare, int minSeconds, int maxSeconds, quint32 seed);
    PlannedCall next();

private:
    bool nextAnswered();

    QString m_pattern;
    qsizetype m_patternIndex = 0;
    double m_unansweredShare;
    int m_minSeconds;
    int m_maxSeconds;
    QRandomGenerator m_random;
};

} // namespace quorvel::companion
