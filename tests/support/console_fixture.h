#pragma once

// A console on fakes of the window and the desktop, with a real server on a
// free port, and phones as real sockets on 127.0.0.x.

#include "console/app/console.h"
#include "tests/support/event_loop.h"
#include "tests/support/fakes.h"
#include "tests/support/table_rows.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace quorvel::test {

// A phone's end of the link. Each one binds its own loopback address, so
// that the console lists them as different phones.
class PhonePeer {
public:
    PhonePeer(quint16 port, const QString& ip)
    {
        m_socket.bind(QHostAddress(ip));
        m_socket.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")), port);
    }

    bool waitConnected() { return m_socket.waitForConnected(3000); }
    QTcpSocket& socket() { return m_socket; }
    // Everything received so far, waiting up to `ms` for the first byte.
    QByteArray takeReceived(int ms = 3000)
    {
        waitUntil([this] { return m_socket.bytesAvailable() > 0; }, ms);
        return m_socket.readAll();
    }
    // Pumps the event loop for `ms` and tells whether anything arrived.
    bool receivedNothingFor(int ms)
    {
        pump(ms);
        return m_socket.bytesAvailable() == 0;
    }
    // Resets the connection at once, without the console seeing it yet: its
    // next send to this phone fails. Returns once the console's end of the
    // connection has taken the reset, without running the event loop.
    void resetNow()
    {
        const int consoleEnd = consoleEndOf(m_socket);
        const linger hard{1, 0};
        ::setsockopt(int(m_socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        m_socket.abort();
        EXPECT_GE(consoleEnd, 0) << "no socket of this process is the console's end of the phone";
        EXPECT_TRUE(consoleEnd >= 0 && waitForHangUp(consoleEnd, 3000)) << "the reset did not arrive";
    }

private:
    // The descriptor of this process whose connection runs back to `socket`:
    // the console's end, found by its addresses.
    static int consoleEndOf(const QTcpSocket& socket)
    {
        const auto same = [](const sockaddr_in& a, const QHostAddress& ip, quint16 port) {
            return a.sin_family == AF_INET && ntohl(a.sin_addr.s_addr) == ip.toIPv4Address()
                   && ntohs(a.sin_port) == port;
        };
        for (int fd = 0; fd < 4096; ++fd) {
            sockaddr_in local{}, peer{};
            socklen_t localSize = sizeof local, peerSize = sizeof peer;
            if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0
                || ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
                continue;
            if (same(local, socket.peerAddress(), socket.peerPort())
                && same(peer, socket.localAddress(), socket.localPort()))
                return fd;
        }
        return -1;
    }
    // Waits until the kernel has closed the connection on `fd` (reset or
    // hung up). It asks only for that, not for data, and reads nothing, so
    // the console still finds all of it.
    static bool waitForHangUp(int fd, int timeoutMs)
    {
        const QDeadlineTimer deadline(timeoutMs);
        pollfd p{fd, POLLRDHUP, 0};
        int ready = 0;
        do
            ready = ::poll(&p, 1, int(deadline.remainingTime()));
        while (ready < 0 && errno == EINTR && !deadline.hasExpired());
        return ready > 0 && (p.revents & (POLLERR | POLLHUP));
    }

    QTcpSocket m_socket;
};

class ConsoleFixture : public ::testing::Test {
protected:
    ConsoleFixture() { console.start(0); }

    quint16 port() const { return const_cast<Console&>(console).server().serverPort(); }

    // Connects a phone and waits until the console lists it.
    PhonePeer& connectPhone(const QString& ip = QStringLiteral("127.0.0.1"))
    {
        const qsizetype before = console.phoneLink().phoneClients().size();
        phones.push_back(std::make_unique<PhonePeer>(port(), ip));
        PhonePeer& phone = *phones.back();
        EXPECT_TRUE(phone.waitConnected());
        EXPECT_TRUE(waitUntil([&] { return console.phoneLink().phoneClients().size() > before; }));
        return phone;
    }

    // Data rows after the header, each as {name, number, follow-up, status}.
    void fillTable(const QList<QStringList>& rows) { setDataRowsOf(console.table(), rows); }
    QString status(int row) { return console.table().gridGetCell(row, CustomerColumn::Status); }
    int batchInterval() { return console.batchTimer().timerGetInterval(); }
    void tickBatchMode(bool on) { view.checks[CheckBoxId::BatchMode] = on; }

    FakeConsoleView view;
    FakeServices fakes;
    Console console{view, ConsoleServices{fakes.clock, fakes.hotkeys, fakes.clipboard, fakes.boxes, fakes.chooser,
                                          fakes.opener}};
    std::vector<std::unique_ptr<PhonePeer>> phones;
};

} // namespace quorvel::test
