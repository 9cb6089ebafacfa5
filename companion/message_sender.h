#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QTimer>

#include <chrono>

class QAbstractSocket;

namespace quorvel::companion {

// Writes messages to the console one at a time, each in a single write, and
// leaves `spacing` between two writes. The console takes every read as one
// message, so two messages that travel together would be read as one.
class MessageSender : public QObject {
    Q_OBJECT
public:
    explicit MessageSender(std::chrono::milliseconds spacing, QObject* parent = nullptr);

    // The connection to write to; nullptr while there is none.
    void setSocket(QAbstractSocket* socket);
    void send(const QByteArray& message);
    void sendAll(const QList<QByteArray>& messages);
    bool idle() const { return m_queue.isEmpty() && !m_gap.isActive(); }

signals:
    void messageSent(const QByteArray& message);
    void messageDropped(const QByteArray& message);
    // Everything asked for has been written and its gap has passed.
    void drained();

private:
    void writeNext();
    bool writeOne(const QByteArray& message);

    QPointer<QAbstractSocket> m_socket;
    QQueue<QByteArray> m_queue;
    QTimer m_gap;
};

} // namespace quorvel::companion
