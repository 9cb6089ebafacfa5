#include "console/phone/phone_link.h"

#include "console/view/console_view.h"
#include "platform/net/tcp_server_control.h"
#include "platform/text/gbk_codec.h"

namespace quorvel {
namespace {

QString ipTextOf(const QString& address)
{
    return address.section(QLatin1Char(':'), 0, 0);
}

} // namespace

PhoneLink::PhoneLink(TcpServerControl& server, ConsoleView& view) : m_server(server), m_view(view) {}

void PhoneLink::onPhoneConnected()
{
    const QString address = m_server.serverGetClient();
    // A phone that connects again from the same IP takes over its entry, in
    // place. The IP texts must be equal: a phone at 10.0.0.1 must not take
    // over the entry of another phone at 10.0.0.12.
    const QString ip = ipTextOf(address);
    bool replaced = false;
    for (QString& entry : m_phoneClients) {
        if (ipTextOf(entry) == ip) {
            entry = address;
            replaced = true;
        }
    }
    if (!replaced)
        m_phoneClients.append(address);
    showCount(QStringLiteral("手机已连接！连接数："), rgb(0, 0, 0));
}

void PhoneLink::onPhoneDisconnected()
{
    m_phoneClients.removeAll(m_server.serverGetClient());
    showCount(QStringLiteral("手机已断开！连接数："), rgb(128, 128, 128));
}

void PhoneLink::showCount(const QString& prefix, Rgb colour)
{
    m_view.labelSetCaption(LabelId::Connection,
                           prefix + QString::number(m_phoneClients.size()) + QStringLiteral("个"));
    m_view.labelSetTextColour(LabelId::Connection, colour);
}

bool PhoneLink::sendDialCommand()
{
    const QString target = m_phoneClients.isEmpty() ? QString() : m_phoneClients.last();
    const QByteArray dialCommand = gbkFromUnicode(m_view.editGetText(EditId::Number));
    return m_server.serverSend(target, dialCommand, kSendWaitLimit);
}

} // namespace quorvel
