#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

namespace quorvel::companion {

// Reads command lines from a file descriptor (standard input) inside the
// event loop, without a thread of its own.
class StdinReader : public QObject {
    Q_OBJECT
public:
    explicit StdinReader(int fd = 0, QObject* parent = nullptr);

signals:
    void lineRead(const QString& line);
    void endOfInput();

private:
    void onReadable();

    int m_fd;
    QSocketNotifier m_notifier;
    QByteArray m_pending;
};

} // namespace quorvel::companion
