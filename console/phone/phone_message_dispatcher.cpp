/*
 * Queues the phone's messages and handles them one at a time, in order of arrival. Counting
 * records lets events run, so onPhoneData can be entered again during a message; the inner call
 * only queues, and the outer loop picks its message up.
 */
#include "console/phone/phone_message_dispatcher.h"

#include "console/phone/call_stats.h"
#include "platform/text/text_convert.h"
#include "platform/text/text_search.h"

#include <QScopeGuard>

namespace quorvel {

namespace {

// The phone's messages in GBK: 清除数据, 呼出, 记录发送完, 恢复.
const char kClearStats[] = "\xC7\xE5\xB3\xFD\xCA\xFD\xBE\xDD";
const char kCallOut[] = "\xBA\xF4\xB3\xF6";
const char kRecordsDone[] = "\xBC\xC7\xC2\xBC\xB7\xA2\xCB\xCD\xCD\xEA";
const char kResume[] = "\xBB\xD6\xB8\xB4";

} // namespace

PhoneMessageDispatcher::PhoneMessageDispatcher(CallStats& stats, std::function<void()> onResume)
    : m_stats(stats), m_onResume(std::move(onResume))
{
}

void PhoneMessageDispatcher::onPhoneData(const QByteArray& bytes)
{
    m_waiting.append(toText(bytes));
    m_waitingBytes += m_waiting.last().length();
    // Two thresholds switch the sender off and on again, so the state need not flip with each
    // message.
    if (m_waitingBytes > kHoldBackAbove)
        holdBack(true);
    if (m_handling)
        return;
    m_handling = true;
    // Resets the flag however the loop is left; if it stayed set, later messages would only pile
    // up.
    const auto done = qScopeGuard([this] { m_handling = false; });
    while (!m_waiting.isEmpty()) {
        const Text message = m_waiting.takeFirst();
        m_waitingBytes -= message.length();
        if (m_waitingBytes <= kHoldBackBelow)
            holdBack(false);
        handleMessage(message);
    }
}

void PhoneMessageDispatcher::holdBack(bool on)
{
    if (on == m_holdingBack)
        return;
    m_holdingBack = on;
    if (m_holdBack)
        m_holdBack(on);
}

void PhoneMessageDispatcher::handleMessage(const Text& message)
{
    if (message == Text(kClearStats))
        m_stats.clearCallStats();
    // A search, not a comparison as for the other commands, because the records stand in the same
    // message.
    if (textFind(message, Text(kCallOut), 1, false) != -1)
        m_stats.countCallRecords(message);
    if (message == Text(kRecordsDone))
        m_stats.showCallStatsReport();
    if (message == Text(kResume) && m_onResume)
        m_onResume();
}

} // namespace quorvel
