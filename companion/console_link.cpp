/*
 * Holds one TCP connection and turns the socket's signals into four outcomes: connected, failed to
 * connect, lost, or bytes received. Two flags decide which end is reported: m_wasConnected tells a
 * failed attempt from a lost connection, and m_closing silences an end asked for through close().
 * connectToConsole() resets both, so the same object serves for repeated attempts.
 */
#include "companion/console_link.h"

#include <utility>

namespace quorvel::companion {

ConsoleLink::ConsoleLink(QHostAddress address, quint16 port, QHostAddress bindAddress, QObject* parent)
    : QObject(parent), m_address(std::move(address)), m_port(port), m_bindAddress(std::move(bindAddress))
{
    connect(&m_socket, &QTcpSocket::connected, this, [this] {
        m_wasConnected = true;
        // Small messages must leave at once, each in its own segment.
        m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        emit connected();
    });
    connect(&m_socket, &QTcpSocket::readyRead, this, [this] {
        const QByteArray bytes = m_socket.readAll();
        if (!bytes.isEmpty())
            emit commandReceived(bytes);
    });
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &ConsoleLink::onError);
    connect(&m_socket, &QTcpSocket::disconnected, this, &ConsoleLink::onDisconnected);
}

void ConsoleLink::connectToConsole()
{
    // Cleared before abort(), which can emit disconnected(): onDisconnected() then stays silent
    // instead of reporting the old connection as lost.
    m_wasConnected = false;
    m_closing = false;
    m_socket.abort();
    // Port 0 lets the system choose the local port; a null address skips the bind.
    if (!m_bindAddress.isNull() && !m_socket.bind(m_bindAddress, 0)) {
        emit connectFailed(m_socket.errorString());
        return;
    }
    m_socket.connectToHost(m_address, m_port);
}

void ConsoleLink::close()
{
    m_closing = true;
    m_socket.disconnectFromHost();
}

QString ConsoleLink::target() const
{
    return m_address.toString() + QLatin1Char(':') + QString::number(m_port);
}

void ConsoleLink::onError(QAbstractSocket::SocketError)
{
    // Once connected, a closed or reset connection also ends in
    // disconnected(), which reports it once.
    if (!m_closing && !m_wasConnected)
        emit connectFailed(m_socket.errorString());
}

void ConsoleLink::onDisconnected()
{
    if (m_closing || !m_wasConnected)
        return;
    // Cleared so that one connection is reported lost once.
    m_wasConnected = false;
    // A socket with no recorded error counts as a plain close by the console.
    const QString reason = m_socket.error() == QAbstractSocket::RemoteHostClosedError
                                   || m_socket.error() == QAbstractSocket::UnknownSocketError
                               ? QStringLiteral("the console closed the connection")
                               : m_socket.errorString();
    emit lost(reason);
}

} // namespace quorvel::companion
