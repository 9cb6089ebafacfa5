#include "console/phone/call_stats.h"

#include "console/phone/marker_text.h"
#include "platform/desktop/message_boxes.h"
#include "platform/text/text_convert.h"
#include "platform/text/text_search.h"

#include <cmath>
#include <limits>

namespace quorvel {

namespace {

// GBK "出" and "呼": each record follows "呼出" and the next "呼" ends it.
const char kOut[] = "\xB3\xF6";
const char kCall[] = "\xBA\xF4";

// Truncates toward zero; a value beyond the 32-bit range saturates, so a
// huge duration still counts as long and a huge negative one as dialled.
qint32 truncateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0)
        return std::numeric_limits<qint32>::max();
    if (value <= -2147483649.0)
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(value);
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

CallStats::CallStats(DateSource chosenDate, MessageBoxes& boxes, YieldToEvents yield)
    : m_chosenDate(std::move(chosenDate)), m_boxes(boxes), m_yield(std::move(yield))
{
}

Text CallStats::chosenDateText() const
{
    const QDate date = m_chosenDate();
    const QString text = QString::number(date.year()) + QLatin1Char('-') + twoDigits(date.month())
                         + QLatin1Char('-') + twoDigits(date.day());
    return Text(text.toLatin1());
}

void CallStats::clearCallStats()
{
    m_totalDialled = 0;
    m_notConnected = 0;
    m_over90 = 0;
    m_over120 = 0;
}

void CallStats::countCallRecords(const Text& messageText)
{
    QList<Text> records;
    collectBetween(messageText + Text(kCall), Text(kOut), Text(kCall), records, {.keepRight = true}, m_yield);
    // Nothing runs from here on, so every record meets the same date.
    const Text date = chosenDateText();
    for (const Text& record : records) {
        const qint32 duration = truncateToInt32(toNumber(tailBetween(record, Text(","), Text(kCall))));
        if (textFind(record, date, 1, false) != -1)
            countRecord(duration);
    }
}

void CallStats::countRecord(qint32 durationSeconds)
{
    ++m_totalDialled;
    if (durationSeconds == 0) {
        ++m_notConnected;
    } else if (durationSeconds >= 90) {
        ++m_over90;
        if (durationSeconds >= 120)
            ++m_over120;
    }
}

void CallStats::showCallStatsReport()
{
    const QString text = QStringLiteral("总拨出电话：%1\r\n未接通数：%2\r\n大于90秒数：%3\r\n大于120秒数：%4")
                             .arg(m_totalDialled)
                             .arg(m_notConnected)
                             .arg(m_over90)
                             .arg(m_over120);
    const QDate date = m_chosenDate();
    const QString title =
        QStringLiteral("%1年%2月%3日通话数统计：").arg(date.year()).arg(date.month()).arg(date.day());
    m_boxes.show(text, title);
}

} // namespace quorvel
