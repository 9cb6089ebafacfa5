/*
 * Accepts connections in batches and hands each descriptor to a callback. A successful listen
 * creates the notifier whose activations run onReadable; when accepting fails in a way that an
 * immediate retry would not cure, onReadable switches the notifier off and starts the back-off
 * timer, which switches it on again.
 */
#include "platform/net/tcp_listener.h"

#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quorvel {

TcpListener::TcpListener(std::function<void(int)> accepted, std::function<void()> starved, QObject* parent)
    : QObject(parent), m_accepted(std::move(accepted)), m_starved(std::move(starved))
{
    m_backoff.setSingleShot(true);
    m_backoff.setInterval(kBackoffMs);
    connect(&m_backoff, &QTimer::timeout, this, [this] {
        if (m_notifier)
            m_notifier->setEnabled(true);
    });
}

TcpListener::~TcpListener()
{
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

bool TcpListener::listen(quint16 port)
{
    // A second call fails and leaves the listening socket as it was; a failed call stores nothing,
    // so another port can be tried.
    if (m_fd >= 0)
        return false;
    // The accept loop relies on the non-blocking flag: an empty backlog gives EAGAIN instead of
    // stalling the event loop.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A restarted console can bind again while old connections linger.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t length = sizeof address;
    // getsockname overwrites address with the bound one, so m_port holds the real port even when 0
    // was asked for.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, SOMAXCONN) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_port = ntohs(address.sin_port);
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    connect(m_notifier, &QSocketNotifier::activated, this, &TcpListener::onReadable);
    return true;
}

void TcpListener::onReadable()
{
    // Reaching the cap loses nothing: the notifier stays enabled and fires again for the
    // connections still queued.
    for (int i = 0; i < kAcceptsPerWakeUp; ++i) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            m_accepted(fd);
            continue;
        }
        switch (errno) {
        case EINTR:
        case ECONNABORTED:
        case EPROTO:
            continue; // that connection is gone; the next may be fine
        case EAGAIN:
            return;
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM:
            // Runs before the pause, so descriptors freed by the callback are available at the
            // retry.
            if (m_starved)
                m_starved();
            [[fallthrough]];
        default:
            // The listener stays readable while connections wait, so watching
            // it now would spin: look again after the pause.
            m_notifier->setEnabled(false);
            m_backoff.start();
            return;
        }
    }
}

} // namespace quorvel
