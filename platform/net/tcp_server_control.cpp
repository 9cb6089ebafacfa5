#include "platform/net/tcp_server_control.h"

#include "platform/net/descriptor_limit.h"
#include "platform/net/tcp_listener.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>

#include <cerrno>
#include <climits>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quorvel {
namespace {

QString addressTextOf(const QTcpSocket& socket)
{
    bool isV4 = false;
    const quint32 v4 = socket.peerAddress().toIPv4Address(&isV4);
    if (!isV4 || socket.peerPort() == 0)
        return {};
    return QStringLiteral("%1:%2").arg(QHostAddress(v4).toString()).arg(socket.peerPort());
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
        c.socket->disconnect(this);
        c.socket->abort();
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
    return it == m_byAddress.cend() ? -1 : (*it)->socket->socketDescriptor();
}

void TcpServerControl::onAccepted(int fd)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(fd)) {
        ::close(fd);
        delete socket;
        return;
    }
    const QString address = addressTextOf(*socket);
    if (address.isEmpty()) {
        socket->abort();
        socket->deleteLater();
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
    applyKeepAlive(*socket);
    if (m_readingPaused)
        socket->setReadBufferSize(1);
    // readyRead is not emitted again while a handler of it runs, and a
    // handler may let events run (a records message is split that way);
    // channelReadyRead is, so every read stays an event of its own.
    connect(socket, &QTcpSocket::channelReadyRead, this, [this, socket](int) { onReadyRead(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { onDisconnected(socket); });
    const auto it = m_connections.insert(m_connections.end(), {socket, address});
    m_bySocket.insert(socket, it);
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

void TcpServerControl::applyKeepAlive(QTcpSocket& socket) const
{
    const int fd = int(socket.socketDescriptor());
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
    m_bySocket.remove(c.socket);
    const auto byAddress = m_byAddress.find(c.address);
    if (byAddress != m_byAddress.end() && *byAddress == it)
        m_byAddress.erase(byAddress);
    m_connections.erase(it);
    c.socket->disconnect(this);
    c.socket->abort();
    c.socket->deleteLater();
    return c.address;
}

void TcpServerControl::onReadyRead(QTcpSocket* socket)
{
    if (m_readingPaused)
        return;
    const auto it = m_bySocket.constFind(socket);
    if (it == m_bySocket.cend())
        return;
    const QByteArray bytes = socket->readAll();
    if (bytes.isEmpty())
        return;
    raise(&TcpServerControl::dataArrived, (*it)->address, bytes);
}

void TcpServerControl::onDisconnected(QTcpSocket* socket)
{
    const auto it = m_bySocket.constFind(socket);
    if (it == m_bySocket.cend())
        return;
    const QString address = (*it)->address;
    // Bytes held back while reading was paused still make their event.
    const QByteArray last = socket->readAll();
    forget(*it);
    if (!last.isEmpty())
        raise(&TcpServerControl::dataArrived, address, last);
    raise(&TcpServerControl::clientLeft, address);
}

void TcpServerControl::setReadingPaused(bool paused)
{
    if (paused == m_readingPaused)
        return;
    m_readingPaused = paused;
    // A read buffer of one byte makes Qt stop reading the socket; the rest
    // stays in the kernel. Without a limit Qt reads again, but a byte it
    // took meanwhile raises no new notification, so each such socket is read
    // once from the event loop.
    for (const Connection& c : m_connections) {
        c.socket->setReadBufferSize(paused ? 1 : 0);
        if (!paused && c.socket->bytesAvailable() > 0) {
            QPointer<QTcpSocket> socket(c.socket);
            QMetaObject::invokeMethod(
                this,
                [this, socket] {
                    if (socket)
                        onReadyRead(socket);
                },
                Qt::QueuedConnection);
        }
    }
}

void TcpServerControl::raise(void (TcpServerControl::*event)(), const QString& client, const QByteArray& data)
{
    m_eventClient = client;
    m_eventData = data;
    emit(this->*event)();
    m_eventClient.clear();
    m_eventData.clear();
}

bool TcpServerControl::serverSend(const QString& address, const QByteArray& data, int waitSeconds)
{
    if (address.isEmpty())
        return false;
    const auto it = m_byAddress.constFind(address);
    if (it == m_byAddress.cend())
        return false;
    if (data.isEmpty())
        return true;
    const int fd = int((*it)->socket->socketDescriptor());
    if (fd < 0)
        return false;
    if (waitSeconds >= 0 && !waitWritable(fd, waitSeconds))
        return false;
    return writeAllNow(fd, data);
}

} // namespace quorvel
