#include "platform/net/tcp_server_control.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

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

} // namespace

TcpServerControl::TcpServerControl(QObject* parent) : QObject(parent), m_server(new QTcpServer(this))
{
    m_server->setListenBacklogSize(SOMAXCONN);
    connect(m_server, &QTcpServer::newConnection, this, &TcpServerControl::onNewConnection);
}

TcpServerControl::~TcpServerControl()
{
    // Closing at exit raises no events.
    blockSignals(true);
    for (const Connection& c : std::as_const(m_connections)) {
        c.socket->disconnect(this);
        c.socket->abort();
    }
}

bool TcpServerControl::listen(quint16 port)
{
    return m_server->listen(QHostAddress::AnyIPv4, port);
}

quint16 TcpServerControl::serverPort() const
{
    return m_server->serverPort();
}

QStringList TcpServerControl::connectionAddresses() const
{
    QStringList out;
    for (const Connection& c : m_connections)
        out << c.address;
    return out;
}

void TcpServerControl::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        const QString address = addressTextOf(*socket);
        if (address.isEmpty()) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setParent(this);
        // readyRead is not emitted again while a handler of it runs, and a
        // handler may let events run (a records message is split that way);
        // channelReadyRead is, so every read stays an event of its own.
        connect(socket, &QTcpSocket::channelReadyRead, this, [this, socket](int) { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { onDisconnected(socket); });
        m_connections.append({socket, address});
        raise(&TcpServerControl::clientEntered, address);
    }
}

void TcpServerControl::onReadyRead(QTcpSocket* socket)
{
    const qsizetype i = indexOf(socket);
    if (i < 0)
        return;
    const QByteArray bytes = socket->readAll();
    if (bytes.isEmpty())
        return;
    raise(&TcpServerControl::dataArrived, m_connections[i].address, bytes);
}

void TcpServerControl::onDisconnected(QTcpSocket* socket)
{
    const qsizetype i = indexOf(socket);
    if (i < 0)
        return;
    const QString address = m_connections[i].address;
    m_connections.removeAt(i);
    socket->disconnect(this);
    socket->deleteLater();
    raise(&TcpServerControl::clientLeft, address);
}

qsizetype TcpServerControl::indexOf(const QTcpSocket* socket) const
{
    for (qsizetype i = 0; i < m_connections.size(); ++i)
        if (m_connections[i].socket == socket)
            return i;
    return -1;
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
    const Connection* target = nullptr;
    for (const Connection& c : m_connections) {
        if (c.address == address) {
            target = &c;
            break;
        }
    }
    if (!target)
        return false;
    if (data.isEmpty())
        return true;
    const int fd = int(target->socket->socketDescriptor());
    if (fd < 0)
        return false;
    if (waitSeconds >= 0 && !waitWritable(fd, waitSeconds))
        return false;
    return writeAllNow(fd, data);
}

} // namespace quorvel
