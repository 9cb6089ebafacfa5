#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QSocketNotifier;

namespace quorvel {

// A listening TCP socket on every local IPv4 address, watched from the event
// loop. Unlike QTcpServer it never spins and never stops for good: when
// accepting fails for want of descriptors or memory it stops watching the
// socket, says so, and tries again after a short pause; the connections wait
// in the kernel's backlog meanwhile.
class TcpListener : public QObject {
    Q_OBJECT
public:
    static constexpr int kBackoffMs = 100;
    // Accepts per wake-up, so that a storm of connections leaves the window
    // its turn between batches.
    static constexpr int kAcceptsPerWakeUp = 64;

    // `accepted` receives each new connection's descriptor (non-blocking,
    // close-on-exec) and owns it; `starved` runs when accepting failed for
    // want of descriptors, before the pause.
    TcpListener(std::function<void(int)> accepted, std::function<void()> starved, QObject* parent = nullptr);
    ~TcpListener() override;

    // Binds every IPv4 address with the system's largest backlog; port 0
    // picks a free one. False when the port cannot be bound.
    bool listen(quint16 port);
    quint16 port() const { return m_port; }

private:
    void onReadable();

    std::function<void(int)> m_accepted;
    std::function<void()> m_starved;
    int m_fd = -1;
    quint16 m_port = 0;
    QSocketNotifier* m_notifier = nullptr;
    QTimer m_backoff;
};

} // namespace quorvel
