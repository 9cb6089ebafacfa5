/*
 * Plans calls one by one, taking the answers from a repeating pattern or, when that is empty, from
 * seeded random draws.
 */
#include "companion/call_planner.h"

#include <utility>

namespace quorvel::companion {

CallPlanner::CallPlanner(QString answerPattern, double unansweredShare, int minSeconds, int maxSeconds,
                         quint32 seed)
    : m_pattern(std::move(answerPattern)),
      m_unansweredShare(unansweredShare),
      m_minSeconds(minSeconds),
      m_maxSeconds(maxSeconds),
      m_random(seed)
{
}

PlannedCall CallPlanner::next()
{
    const bool answered = nextAnswered();
    // Drawn for every call so that the lengths of a seeded run do not shift
    // with the answers.
    const int seconds = m_minSeconds == m_maxSeconds
                            ? m_minSeconds
                            : static_cast<int>(m_random.bounded(m_minSeconds, m_maxSeconds + 1));
    // The upper bound of bounded() is exclusive, hence the + 1 above.
    return {answered, answered ? seconds : 0};
}

bool CallPlanner::nextAnswered()
{
    // "YN" alternates answered and unanswered; any character but "Y" means unanswered.
    if (!m_pattern.isEmpty()) {
        const QChar c = m_pattern[m_patternIndex];
        m_patternIndex = (m_patternIndex + 1) % m_pattern.size();
        return c == QLatin1Char('Y');
    }
    // The draw lies in [0, 1), so a share of 0 answers every call and 1 answers none.
    const double draw = m_random.generateDouble();
    return !(draw < m_unansweredShare);
}

} // namespace quorvel::companion
