#pragma once

// A console on fakes of the window and the desktop, with a real server on a
// free port, and phones as real sockets on 127.0.0.x.

#include "console/app/console.h"
#include "console/app/event_bindings.h"
#include "tests/support/event_loop.h"
#include "tests/support/fakes.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <sys/socket.h>
#include <unistd.h>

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
    // next send to this phone fails.
    void resetNow()
    {
        const linger hard{1, 0};
        ::setsockopt(int(m_socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        m_socket.abort();
        ::usleep(50 * 1000); // loopback delivers the reset at once; leave it a margin
    }

private:
    QTcpSocket m_socket;
};

class ConsoleFixture : public ::testing::Test {
protected:
    ConsoleFixture()
    {
        console.startControls(0);
        console.onMainWindowCreated();
        bindConsoleEvents(console);
    }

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
    void fillTable(const QList<QStringList>& rows)
    {
        CustomerTable& table = console.table();
        table.gridSetRowCount(1);
        table.gridSetRowCount(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                table.gridSetCell(r + 1, c, 1, rows[r][c]);
    }
    QString status(int row) { return console.table().gridGetCell(row, CustomerColumn::Status); }
    int batchInterval() { return console.batchTimer().timerGetInterval(); }
    void tickBatchMode(bool on) { view.checks[CheckBoxId::BatchMode] = on; }

    FakeConsoleView view;
    FakeServices fakes;
    Console console{view, ConsoleServices{fakes.clock, fakes.hotkeys, fakes.clipboard, fakes.boxes}};
    std::vector<std::unique_ptr<PhonePeer>> phones;
};

} // namespace quorvel::test
