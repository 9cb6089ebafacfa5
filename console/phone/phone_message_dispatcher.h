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

    // One data event of the server: the bytes of one read.
    void onPhoneData(const QByteArray& bytes);

private:
    void handleMessage(const Text& message);

    CallStats& m_stats;
    std::function<void()> m_onResume;
    QList<Text> m_waiting;
    bool m_handling = false;
};

} // namespace quorvel
