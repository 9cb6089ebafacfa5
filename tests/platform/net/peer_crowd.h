#pragma once

// Many idle TCP peers, each from a loopback address of its own, held by a
// child process so that they do not count against the descriptor limit of
// the test (which plays the console).

#include <QtGlobal>

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvel::test {

class PeerCrowd {
public:
    // Peers come from 127.<net>.x.y. The constructor returns once every
    // connect has completed in the kernel; the console need not have accepted
    // any of them yet.
    PeerCrowd(quint16 port, int count, int net)
    {
        int ready[2];
        int control[2];
        if (::pipe(ready) != 0 || ::pipe(control) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(control[1]);
            runChild(port, count, net, ready[1], control[0]);
        }
        ::close(ready[1]);
        ::close(control[0]);
        m_control = control[1];
        int connected = -1;
        if (m_pid > 0 && ::read(ready[0], &connected, sizeof connected) != sizeof connected)
            connected = -1;
        ::close(ready[0]);
        m_connected = connected;
    }
    ~PeerCrowd() { close(); }
    PeerCrowd(const PeerCrowd&) = delete;
    PeerCrowd& operator=(const PeerCrowd&) = delete;

    // Peers whose connect completed; -1 if the crowd could not start.
    int connected() const { return m_connected; }

    // Every peer closes its connection (the child exits).
    void close()
    {
        if (m_control >= 0) {
            ::close(m_control);
            m_control = -1;
        }
        if (m_pid > 0) {
            int status = 0;
            ::waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
    }

private:
    [[noreturn]] static void runChild(quint16 port, int count, int net, int ready, int control)
    {
        // Only calls that are safe after fork() in a threaded process. The
        // console's descriptors are closed here: a copy would keep its
        // connections open, and another crowd's pipe would keep that crowd.
        // close_range, not a loop up to the limit: raised to the hard limit
        // that can be a billion numbers.
        const unsigned low = unsigned(std::min(ready, control));
        const unsigned high = unsigned(std::max(ready, control));
        ::close_range(3, low - 1, 0);
        ::close_range(low + 1, high - 1, 0);
        ::close_range(high + 1, ~0U, 0);
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        int connected = 0;
        for (int i = 0; i < count; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            if (fd < 0)
                break;
            sockaddr_in local{};
            local.sin_family = AF_INET;
            local.sin_addr.s_addr =
                htonl((127u << 24) | (quint32(net) << 16) | (quint32(1 + i / 250) << 8) | quint32(1 + i % 250));
            sockaddr_in server{};
            server.sin_family = AF_INET;
            server.sin_port = htons(port);
            server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0
                || ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
                ::close(fd);
                break;
            }
            ++connected;
        }
        if (::write(ready, &connected, sizeof connected) != sizeof connected)
            ::_exit(1);
        char byte;
        while (::read(control, &byte, 1) > 0) {
        }
        ::_exit(0); // closes every peer at once
    }

    pid_t m_pid = -1;
    int m_control = -1;
    int m_connected = -1;
};

} // namespace quorvel::test
