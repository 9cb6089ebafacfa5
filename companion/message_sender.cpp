/*
 * Queues messages and uses one single-shot timer to keep them apart. send() writes at once when
 * the timer is at rest; otherwise the message waits until the timeout calls writeNext(). A message
 * that cannot be written is dropped, not kept for a later connection.
 */
#include "companion/message_sender.h"

#include <QAbstractSocket>

namespace quorvel::companion {

MessageSender::MessageSender(std::chrono::milliseconds spacing, QObject* parent) : QObject(parent)
{
    m_gap.setSingleShot(true);
    m_gap.setInterval(spacing);
    connect(&m_gap, &QTimer::timeout, this, [this] { writeNext(); });
}

void MessageSender::setSocket(QAbstractSocket* socket)
{
    m_socket = socket;
}

void MessageSender::send(const QByteArray& message)
{
    m_queue.enqueue(message);
    if (!m_gap.isActive())
        writeNext();
}

void MessageSender::sendAll(const QList<QByteArray>& messages)
{
    for (const QByteArray& message : messages)
        send(message);
}

void MessageSender::writeNext()
{
    // A dropped message needs no gap, so the loop goes straight on to the next.
    while (!m_queue.isEmpty()) {
        const QByteArray message = m_queue.dequeue();
        if (writeOne(message)) {
            // Started before the signal, so a send() from a slot queues behind the gap.
            m_gap.start();
            emit messageSent(message);
            return;
        }
        emit messageDropped(message);
    }
    emit drained();
}

bool MessageSender::writeOne(const QByteArray& message)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    if (m_socket->write(message) != message.size())
        return false;
    // Out now rather than on the next turn of the event loop, so the gap
    // starts when the bytes leave.
    m_socket->flush();
    return true;
}

} // namespace quorvel::companion
