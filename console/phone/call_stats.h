#pragma once

#include "platform/event/yield_to_events.h"
#include "platform/text/text.h"

#include <QDate>

#include <functional>

namespace quorvel {

class MessageBoxes;

// The day's call counters, counted from the phone's call records for the
// date chosen in the date box, and the box that shows them.
class CallStats {
public:
    using DateSource = std::function<QDate()>;

    // `chosenDate` reads the date box; `yield` runs while records are cut.
    CallStats(DateSource chosenDate, MessageBoxes& boxes, YieldToEvents yield = processPendingEvents);

    // The chosen date as YYYY-MM-DD, e.g. 2019-10-08.
    Text chosenDateText() const;

    void clearCallStats();
    // Adds the message's records of the chosen date. Lets pending events run
    // while it cuts the records, none while it counts them.
    void countCallRecords(const Text& messageText);
    // Shows the counters in a box titled with the chosen date; returns at
    // once, the box stays open on its own.
    void showCallStatsReport();

    qint32 totalDialled() const { return m_totalDialled; }
    qint32 notConnected() const { return m_notConnected; }
    qint32 over90() const { return m_over90; }
    qint32 over120() const { return m_over120; }

private:
    void countRecord(qint32 durationSeconds);

    DateSource m_chosenDate;
    MessageBoxes& m_boxes;
    YieldToEvents m_yield;
    qint32 m_totalDialled = 0;
    qint32 m_notConnected = 0;
    qint32 m_over90 = 0;
    qint32 m_over120 = 0;
};

} // namespace quorvel
