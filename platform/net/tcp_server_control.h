#pragma once

#include "platform/io_result.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <list>

class QSocketNotifier;

namespace quorvel {

class TcpListener;

// The listening TCP server the phones connect to. Each accepted connection
// is named by its address text ("IPv4:port"), formed once at acceptance.
//
// Its events are raised synchronously from the event loop, and one slot holds
// the client (and, for a data event, the bytes) of the event being handled:
// set before the handler runs, cleared when it returns. A nested event thus
// clears the slot for the handler it interrupted.
//
// Hostile peers on the network must not starve the console: the server keeps
// the top kDescriptorReserve descriptors free for the window and its file
// dialog, closing its oldest connection (with a clientLeft event) to make
// room for a new one; its listener backs off briefly when accepting fails
// instead of spinning or giving up; reading can be held back while the
// console catches up; and every connection uses TCP keep-alive, so a phone
// that vanished without closing leaves the list like any other.
//
// The connections are plain sockets watched by notifiers, read and written
// here: Qt's sockets would read into buffers of their own that cannot be
// held back without cutting a message in two.
class TcpServerControl : public QObject {
    Q_OBJECT
public:
    // Descriptors below the soft limit that connections never take.
    static constexpr long kDescriptorReserve = 64;

    // Keep-alive of each connection: probes start after `idleSeconds` of
    // silence, every `intervalSeconds`, and after `probes` unanswered ones the
    // connection closes. Data that the peer never acknowledges gives up after
    // the same total time, so a dial queued to a vanished phone does not keep
    // its connection open for the kernel's 15 minutes of retransmission.
    struct KeepAlive {
        int idleSeconds = 30;
        int intervalSeconds = 5;
        int probes = 3;
    };

    explicit TcpServerControl(QObject* parent = nullptr);
    ~TcpServerControl() override;

    // Listens on every IPv4 address with the system's largest backlog.
    // Port 0 picks a free port (tests). False when the port cannot be bound.
    bool listen(quint16 port);
    quint16 serverPort() const;

    // For connections accepted from now on.
    void setKeepAlive(KeepAlive keepAlive) { m_keepAlive = keepAlive; }

    QString serverGetClient() const { return m_eventClient; }
    QByteArray serverGetData() const { return m_eventData; }

    // Sends to the first connection whose address text equals `address`.
    // A wait of 0 or more first waits, at most that many seconds, until the
    // connection can accept data; negative skips the wait. The writes
    // themselves never wait: one that cannot take data at once fails.
    IoResult serverSend(const QString& address, const QByteArray& data, int waitSeconds = -1);

    // While paused no connection is read: the bytes wait in the kernel and
    // TCP holds the senders back. Resuming reads what has come meanwhile.
    void setReadingPaused(bool paused);
    bool readingPaused() const { return m_readingPaused; }

    // The control's own connection list, in order of acceptance.
    QStringList connectionAddresses() const;
    qsizetype connectionCount() const { return qsizetype(m_connections.size()); }
    // The socket descriptor of a listed connection, -1 if none (tests).
    qintptr descriptorOf(const QString& address) const;

signals:
    void clientEntered();
    void dataArrived();
    void clientLeft();

private:
    struct Connection {
        quint64 id;
        int fd;
        QSocketNotifier* notifier;
        QString address;
    };
    using Connections = std::list<Connection>;

    void onAccepted(int fd);
    void onOutOfDescriptors();
    void onReadable(quint64 id);
    void applyKeepAlive(int fd) const;
    void closeOldest();
    // Takes the connection out of the list and closes it; returns its address.
    QString forget(Connections::iterator it);
    void raise(void (TcpServerControl::*event)(), const QString& client, const QByteArray& data = {});

    TcpListener* m_listener;
    // Connections allowed at once, learnt when a descriptor near the limit
    // comes up; -1 while there is room.
    qsizetype m_capacity = -1;
    long m_capacityLimit = 0;
    KeepAlive m_keepAlive;
    bool m_readingPaused = false;
    // In order of acceptance, with lookups that stay cheap for thousands.
    Connections m_connections;
    QHash<quint64, Connections::iterator> m_byId;
    quint64 m_nextId = 1;
    QHash<QString, Connections::iterator> m_byAddress;
    QString m_eventClient;
    QByteArray m_eventData;
};

} // namespace quorvel
