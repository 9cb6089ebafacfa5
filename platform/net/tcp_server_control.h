#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

namespace quorvel {

// The listening TCP server the phones connect to. Each accepted connection
// is named by its address text ("IPv4:port"), formed once at acceptance.
//
// Its events are raised synchronously from the event loop, and one slot holds
// the client (and, for a data event, the bytes) of the event being handled:
// set before the handler runs, cleared when it returns. A nested event thus
// clears the slot for the handler it interrupted.
class TcpServerControl : public QObject {
    Q_OBJECT
public:
    explicit TcpServerControl(QObject* parent = nullptr);
    ~TcpServerControl() override;

    // Listens on every IPv4 address with the system's largest backlog.
    // Port 0 picks a free port (tests). False when the port cannot be bound.
    bool listen(quint16 port);
    quint16 serverPort() const;

    QString serverGetClient() const { return m_eventClient; }
    QByteArray serverGetData() const { return m_eventData; }

    // Sends to the first connection whose address text equals `address`.
    // A wait of 0 or more first waits, at most that many seconds, until the
    // connection can accept data; negative skips the wait. The writes
    // themselves never wait: one that cannot take data at once fails.
    bool serverSend(const QString& address, const QByteArray& data, int waitSeconds = -1);

    // The control's own connection list, in order of acceptance.
    QStringList connectionAddresses() const;

signals:
    void clientEntered();
    void dataArrived();
    void clientLeft();

private:
    struct Connection {
        QTcpSocket* socket;
        QString address;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void onDisconnected(QTcpSocket* socket);
    qsizetype indexOf(const QTcpSocket* socket) const;
    void raise(void (TcpServerControl::*event)(), const QString& client, const QByteArray& data = {});

    QTcpServer* m_server;
    QList<Connection> m_connections;
    QString m_eventClient;
    QByteArray m_eventData;
};

} // namespace quorvel
