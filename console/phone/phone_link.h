#pragma once

#include "console/view/console_view.h"

#include <QHash>
#include <QStringList>

#include <list>

namespace quorvel {

class TcpServerControl;

// The connected phones as the console keeps them, and the one command it
// sends them. Dial commands go to the last entry of phoneClients.
class PhoneLink {
public:
    // The wait, in seconds, for a phone to accept data before a send fails.
    // A phone that cannot take eleven bytes in three seconds is gone, and the
    // window does not answer while the send waits.
    static constexpr int kSendWaitLimit = 3;
    static constexpr quint16 kPort = 19730;

    PhoneLink(TcpServerControl& server, ConsoleView& view);

    // The listed phones' address texts, in list order.
    QStringList phoneClients() const;
    qsizetype phoneCount() const { return qsizetype(m_phoneClients.size()); }
    bool hasPhone() const { return !m_phoneClients.empty(); }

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
    // A phone that connects again takes over the entry of its IP, so no two
    // entries share an IP, and the IP finds an entry without a scan, also
    // among thousands of peers.
    std::list<QString> m_phoneClients;
    QHash<QString, std::list<QString>::iterator> m_byIp;
};

} // namespace quorvel
