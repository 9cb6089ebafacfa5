#pragma once

#include "platform/text/text.h"

#include <QByteArray>
#include <QList>

#include <functional>

namespace quorvel {

class CallStats;

// Turns each block of bytes a phone sends into one message and carries out
// its effect. Counting a records message lets events run, so a further block
// can arrive meanwhile; it waits in a queue and takes effect after the
// message before it, so messages always act in the order they arrived.
class PhoneMessageDispatcher {
public:
    // `onResume` readies the batch for its next number (and runs a step if
    // the batch is going) when the phone says it is ready again.
    PhoneMessageDispatcher(CallStats& stats, std::function<void()> onResume);

    // The queue holds every message that arrives while one is handled, so a
    // peer that streams records could grow it without limit. Above
    // kHoldBackAbove bytes `holdBack(true)` asks that the phones be read no
    // more (the bytes then wait in the kernel and TCP holds the sender back);
    // once it is down to kHoldBackBelow, `holdBack(false)`.
    static constexpr qsizetype kHoldBackAbove = 4 * 1024 * 1024;
    static constexpr qsizetype kHoldBackBelow = 1024 * 1024;
    void setHoldBack(std::function<void(bool)> holdBack) { m_holdBack = std::move(holdBack); }

    // One data event of the server: the bytes of one read.
    void onPhoneData(const QByteArray& bytes);

    // Bytes of the messages waiting behind the one being handled.
    qsizetype waitingBytes() const { return m_waitingBytes; }

private:
    void handleMessage(const Text& message);
    void holdBack(bool on);

    CallStats& m_stats;
    std::function<void()> m_onResume;

    std::function<void(bool)> m_holdBack;
    QList<Text> m_waiting;
    qsizetype m_waitingBytes = 0;
    bool m_handling = false;
    bool m_holdingBack = false;
};

} // namespace quorvel
