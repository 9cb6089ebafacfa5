#pragma once

#include "console/view/console_view.h"

#include <QStringList>

namespace quorvel {

class TcpServerControl;

// The connected phones as the console keeps them, and the one command it
// sends them. Dial commands go to the last entry of phoneClients.
class PhoneLink {
public:
    // The wait, in seconds, for a phone to accept data before a send fails.
    static constexpr int kSendWaitLimit = 3000;
    static constexpr quint16 kPort = 19730;

    PhoneLink(TcpServerControl& server, ConsoleView& view);

    const QStringList& phoneClients() const { return m_phoneClients; }
    bool hasPhone() const { return !m_phoneClients.isEmpty(); }

    void onPhoneConnected();
    void onPhoneDisconnected();

    // Sends the number box's text, as GBK bytes with nothing added, to the
    // last phone. The caller has made sure a phone is listed and the box is
    // not empty.
    bool sendDialCommand();

private:
    void showCount(const QString& prefix, Rgb colour);

    TcpServerControl& m_server;
    ConsoleView& m_view;
    QStringList m_phoneClients;
};

} // namespace quorvel
