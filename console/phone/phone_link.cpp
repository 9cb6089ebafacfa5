#include "console/phone/phone_link.h"

#include "console/view/console_view.h"
#include "platform/net/tcp_server_control.h"
#include "platform/text/gbk_codec.h"

namespace quorvel {
namespace {

QString ipTextOf(const QString& address)
{
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    return colon < 0 ? address : address.left(colon);
}

} // namespace

PhoneLink::PhoneLink(TcpServerControl& server, ConsoleView& view) : m_server(server), m_view(view) {}

QStringList PhoneLink::phoneClients() const
{
    return QStringList(m_phoneClients.begin(), m_phoneClients.end());
}

void PhoneLink::onPhoneConnected()
{
    const QString address = m_server.serverGetClient();
    // A phone that connects again from the same IP takes over its entry, in
    // place. The IP texts must be equal: a phone at 10.0.0.1 must not take
    // over the entry of another phone at 10.0.0.12.
    const QString ip = ipTextOf(address);
    const auto entry = m_byIp.constFind(ip);
    if (entry != m_byIp.cend())
        **entry = address;
    else
        m_byIp.insert(ip, m_phoneClients.insert(m_phoneClients.end(), address));
    showCount(QStringLiteral("手机已连接！连接数："), rgb(0, 0, 0));
}

void PhoneLink::onPhoneDisconnected()
{
    // Only the entry that holds exactly this address goes: the old connection
    // of a phone whose entry a newer one has taken over removes nothing.
    const QString address = m_server.serverGetClient();
    const auto entry = m_byIp.find(ipTextOf(address));
    if (entry != m_byIp.end() && **entry == address) {
        m_phoneClients.erase(*entry);
        m_byIp.erase(entry);
    }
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
    const QString target = m_phoneClients.empty() ? QString() : m_phoneClients.back();
    const QByteArray dialCommand = gbkFromUnicode(m_view.editGetText(EditId::Number));
    // Nothing shows why a send failed: a batch row's "×" is the whole report.
    return m_server.serverSend(target, dialCommand, kSendWaitLimit).ok;
}

} // namespace quorvel
