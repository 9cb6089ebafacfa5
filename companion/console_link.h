#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTcpSocket>

namespace quorvel::companion {

// The phone's one connection to the console. Every read is one dial command:
// the console sends the number's bytes with no framing.
class ConsoleLink : public QObject {
    Q_OBJECT
public:
    ConsoleLink(QHostAddress address, quint16 port, QHostAddress bindAddress = {}, QObject* parent = nullptr);

    void connectToConsole();
    void close();
    QTcpSocket& socket() { return m_socket; }
    QString target() const;

signals:
    void connected();
    void connectFailed(const QString& reason);
    void lost(const QString& reason);
    void commandReceived(const QByteArray& bytes);

private:
    void onError(QAbstractSocket::SocketError error);
    void onDisconnected();

    QHostAddress m_address;
    quint16 m_port;
    QHostAddress m_bindAddress;
    QTcpSocket m_socket;
    bool m_wasConnected = false;
    bool m_closing = false;
};

} // namespace quorvel::companion
