#include "platform/net/tcp_server_control.h"

#include "platform/net/descriptor_limit.h"
#include "platform/net/tcp_listener.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quorvel {
namespace {

QString addressTextOf(int fd)
{
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET
        || peer.sin_port == 0)
        return {};
    return QStringLiteral("%1:%2")
        .arg(QHostAddress(ntohl(peer.sin_addr.s_addr)).toString())
        .arg(ntohs(peer.sin_port));
}

// Reads what has arrived by now, until a read would block or the peer has
// closed; `open` turns false on an orderly close, a reset or a timeout. A
// peer that keeps sending is not followed: what it sends during the read
// waits for the next one, so one read holds at most a receive buffer's worth.
QByteArray readArrived(int fd, bool& open)
{
    int arrived = 0;
    if (::ioctl(fd, FIONREAD, &arrived) != 0 || arrived < 0)
        arrived = 0;
    QByteArray bytes(qMax(arrived, 1), Qt::Uninitialized);
    qsizetype got = 0;
    open = true;
    while (got < bytes.size()) {
        const ssize_t n = ::recv(fd, bytes.data() + got, size_t(bytes.size() - got), MSG_DONTWAIT);
        if (n > 0) {
            got += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            open = false;
        break;
    }
    bytes.truncate(got);
    return bytes;
}

// Waits until the socket can accept data, at most `seconds`.
bool waitWritable(int fd, int seconds)
{
    QDeadlineTimer deadline(qint64(seconds) * 1000);
    for (;;) {
        pollfd p{fd, POLLOUT, 0};
        const qint64 left = deadline.remainingTime();
        const int timeout = left > INT_MAX ? INT_MAX : int(left);
        const int rc = ::poll(&p, 1, timeout);
        if (rc > 0)
            return (p.revents & POLLOUT) != 0 && (p.revents & (POLLERR | POLLNVAL)) == 0;
        if (rc == 0)
            return false;
        if (errno != EINTR)
            return false;
    }
}

bool writeAllNow(int fd, const QByteArray& data)
{
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::send(fd, p, size_t(left), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

void setIntOption(int fd, int level, int name, int value)
{
    ::setsockopt(fd, level, name, &value, sizeof value);
}

} // namespace

TcpServerControl::TcpServerControl(QObject* parent)
    : QObject(parent),
      m_listener(new TcpListener([this](int fd) { onAccepted(fd); }, [this] { onOutOfDescriptors(); }, this))
{
}

TcpServerControl::~TcpServerControl()
{
    // Closing at exit raises no events.
    blockSignals(true);
    for (const Connection& c : m_connections) {
        delete c.notifier;
        ::close(c.fd);
    }
}

bool TcpServerControl::listen(quint16 port)
{
    return m_listener->listen(port);
}

quint16 TcpServerControl::serverPort() const
{
    return m_listener->port();
}

QStringList TcpServerControl::connectionAddresses() const
{
    QStringList out;
    out.reserve(qsizetype(m_connections.size()));
    for (const Connection& c : m_connections)
        out << c.address;
    return out;
}

qintptr TcpServerControl::descriptorOf(const QString& address) const
{
    const auto it = m_byAddress.constFind(address);
    return it == m_byAddress.cend() ? -1 : (*it)->fd;
}

void TcpServerControl::onAccepted(int fd)
{
    const QString address = addressTextOf(fd);
    if (address.isEmpty()) {
        ::close(fd);
        return;
    }
    // Descriptors are handed out lowest first, so one this close to the limit
    // means the table is nearly full: the connections open now are as many as
    // fit, and for each new one the oldest goes. The newest is the likeliest
    // phone; a peer that was closed for room can connect again.
    const long limit = descriptorLimit();
    if (limit != m_capacityLimit || connectionCount() < m_capacity / 2)
        m_capacity = -1; // the limit changed, or many have left: learn anew
    if (limit > 0 && fd >= limit - kDescriptorReserve && (m_capacity < 0 || m_capacity > connectionCount())) {
        m_capacity = connectionCount();
        m_capacityLimit = limit;
    }
    while (m_capacity >= 0 && connectionCount() >= qMax<qsizetype>(m_capacity, 1))
        closeOldest();
    applyKeepAlive(fd);
    const quint64 id = m_nextId++;
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    notifier->setEnabled(!m_readingPaused);
    // A handler may let events run (a records message is split that way);
    // the notifier fires inside it too, so every read is an event of its own.
    connect(notifier, &QSocketNotifier::activated, this, [this, id] { onReadable(id); });
    const auto it = m_connections.insert(m_connections.end(), {id, fd, notifier, address});
    m_byId.insert(id, it);
    if (!m_byAddress.contains(address))
        m_byAddress.insert(address, it);
    raise(&TcpServerControl::clientEntered, address);
}

void TcpServerControl::onOutOfDescriptors()
{
    // Something else holds the descriptors that connections should leave
    // free: the oldest connection makes room for the waiting one.
    if (!m_connections.empty())
        closeOldest();
}

void TcpServerControl::applyKeepAlive(int fd) const
{
    setIntOption(fd, SOL_SOCKET, SO_KEEPALIVE, 1);
    setIntOption(fd, IPPROTO_TCP, TCP_KEEPIDLE, m_keepAlive.idleSeconds);
    setIntOption(fd, IPPROTO_TCP, TCP_KEEPINTVL, m_keepAlive.intervalSeconds);
    setIntOption(fd, IPPROTO_TCP, TCP_KEEPCNT, m_keepAlive.probes);
    const int giveUpMs = (m_keepAlive.idleSeconds + m_keepAlive.intervalSeconds * m_keepAlive.probes) * 1000;
    setIntOption(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, giveUpMs);
}

void TcpServerControl::closeOldest()
{
    const QString address = forget(m_connections.begin());
    raise(&TcpServerControl::clientLeft, address);
}

QString TcpServerControl::forget(Connections::iterator it)
{
    const Connection c = *it;
    m_byId.remove(c.id);
    const auto byAddress = m_byAddress.find(c.address);
    if (byAddress != m_byAddress.end() && *byAddress == it)
        m_byAddress.erase(byAddress);
    m_connections.erase(it);
    // The notifier may be the one whose activation is being handled.
    c.notifier->setEnabled(false);
    c.notifier->deleteLater();
    ::close(c.fd);
    return c.address;
}

void TcpServerControl::onReadable(quint64 id)
{
    const auto it = m_byId.constFind(id);
    if (it == m_byId.cend() || m_readingPaused)
        return;
    const int fd = (*it)->fd;
    const QString address = (*it)->address;
    bool open = true;
    const QByteArray bytes = readArrived(fd, open);
    if (!open)
        forget(*it); // leaves the list before its events
    if (!bytes.isEmpty())
        raise(&TcpServerControl::dataArrived, address, bytes);
    if (!open)
        raise(&TcpServerControl::clientLeft, address);
}

void TcpServerControl::setReadingPaused(bool paused)
{
    if (paused == m_readingPaused)
        return;
    m_readingPaused = paused;
    // The notifiers are level-triggered: what came meanwhile is read as soon
    // as they are on again.
    for (const Connection& c : m_connections)
        c.notifier->setEnabled(!paused);
}

void TcpServerControl::raise(void (TcpServerControl::*event)(), const QString& client, const QByteArray& data)
{
    m_eventClient = client;
    m_eventData = data;
    emit(this->*event)();
    m_eventClient.clear();
    m_eventData.clear();
}

IoResult TcpServerControl::serverSend(const QString& address, const QByteArray& data, int waitSeconds)
{
    if (address.isEmpty())
        return IoResult::failure(QStringLiteral("no connection given"));
    const auto it = m_byAddress.constFind(address);
    if (it == m_byAddress.cend())
        return IoResult::failure(QStringLiteral("no connection %1").arg(address));
    if (data.isEmpty())
        return IoResult::success();
    const int fd = (*it)->fd;
    if (waitSeconds >= 0 && !waitWritable(fd, waitSeconds))
        return IoResult::failure(QStringLiteral("%1 took no data in %2 s").arg(address).arg(waitSeconds));
    if (!writeAllNow(fd, data))
        return IoResult::failure(
            QStringLiteral("%1 did not take all %2 bytes at once").arg(address).arg(data.size()));
    return IoResult::success();
}

} // namespace quorvel
