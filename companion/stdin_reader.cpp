/*
 * Turns readiness of a descriptor into signals for whole lines. Each activation does one read,
 * appends it to m_pending and emits every line that a newline completes, leaving a partial line
 * for the next read.
 */
#include "companion/stdin_reader.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace quorvel::companion {

StdinReader::StdinReader(int fd, QObject* parent) : QObject(parent), m_fd(fd), m_notifier(fd, QSocketNotifier::Read)
{
    connect(&m_notifier, &QSocketNotifier::activated, this, &StdinReader::onReadable);
}

void StdinReader::onReadable()
{
    char buffer[4096];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n <= 0) {
        // A descriptor at its end stays readable, so an enabled notifier would keep firing.
        m_notifier.setEnabled(false);
        if (!m_pending.isEmpty())
            emit lineRead(QString::fromUtf8(std::exchange(m_pending, {})));
        emit endOfInput();
        return;
    }
    m_pending.append(buffer, n);
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        // Decoding only whole lines keeps a UTF-8 character split between two reads intact.
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        emit lineRead(QString::fromUtf8(line));
    }
}

} // namespace quorvel::companion
