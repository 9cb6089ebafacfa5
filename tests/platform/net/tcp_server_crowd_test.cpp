// The console's server against a thousand and more hostile peers, with the
// soft descriptor limit of a desktop session (1,024) set in this process.

#include "console/phone/phone_link.h"
#include "platform/net/tcp_server_control.h"
#include "tests/platform/net/peer_crowd.h"
#include "tests/support/event_loop.h"
#include "tests/support/fakes.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>

using namespace quorvel;
using quorvel::test::FakeConsoleView;
using quorvel::test::PeerCrowd;
using quorvel::test::waitUntil;

namespace {

constexpr rlim_t kDesktopSoftLimit = 1024;

// User plus system time of all threads of this process. RUSAGE_SELF leaves out the crowd's child.
// 2 s and 250,000 µs give 2.25.
double cpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU seconds the process spends while the event loop runs for one second
// with nothing to do: near 0 when idle, near 1 when something spins.
// (An event loop that sleeps when nothing happens: pump() polls.)
double cpuOfAnIdleSecond()
{
    const double before = cpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
    return cpuSeconds() - before;
}

// Joins a TcpServerControl to a PhoneLink over a fake view by passing the server's signals on, so
// a test can compare the open sockets with the list of phones.
class TcpServerCrowdTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Read before the skip below, because GoogleTest runs TearDown after a skip too, and
        // TearDown writes m_saved back.
        ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &m_saved), 0);
        // The child raises its own soft limit to the hard one and needs a descriptor for each
        // peer, up to 1,500 here; 4 * 1,024 leaves room for that.
        if (m_saved.rlim_max < 4 * kDesktopSoftLimit)
            GTEST_SKIP() << "the hard descriptor limit is too low for the crowd's child";
        // Only the soft limit is lowered. The child inherits the hard limit, and an unprivileged
        // process could not raise it again.
        rlimit desktop = m_saved;
        desktop.rlim_cur = kDesktopSoftLimit;
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &desktop), 0);
        ASSERT_TRUE(server.listen(0));
        QObject::connect(&server, &TcpServerControl::clientEntered, &owner, [this] {
            ++entered;
            link.onPhoneConnected();
        });
        QObject::connect(&server, &TcpServerControl::clientLeft, &owner, [this] { link.onPhoneDisconnected(); });
    }
    void TearDown() override { ::setrlimit(RLIMIT_NOFILE, &m_saved); }

    // Binds to a loopback address outside the crowds' 127.10 and 127.20 ranges. Returns without
    // waiting for the connect to complete.
    QTcpSocket* phone(const char* ip)
    {
        auto* s = new QTcpSocket(&owner);
        EXPECT_TRUE(s->bind(QHostAddress(QString::fromLatin1(ip)), 0));
        s->connectToHost(QHostAddress::LocalHost, server.serverPort());
        return s;
    }
    static QString address(const QTcpSocket* s)
    {
        return QStringLiteral("%1:%2").arg(s->localAddress().toString()).arg(s->localPort());
    }
    bool listedLast(const QTcpSocket* s) const
    {
        // hasPhone() comes first because last() needs a list that is not empty.
        return link.hasPhone() && link.phoneClients().last() == address(s);
    }

    // Dials and tells whether the phone received exactly the number.
    bool dials(QTcpSocket* s)
    {
        view.editSetText(EditId::Number, QStringLiteral("13800138000"));
        if (!link.sendDialCommand())
            return false;
        // The result of the wait can be ignored: if the 11 digits do not arrive, the comparison
        // fails.
        waitUntil([&] { return s->bytesAvailable() >= 11; });
        return s->readAll() == QByteArray("13800138000");
    }

    rlimit m_saved{};
    QObject owner;
    FakeConsoleView view;
    TcpServerControl server;
    PhoneLink link{server, view};
    // Counts every clientEntered and does not go down when peers leave, unlike connectionCount().
    int entered = 0;
};

} // namespace

TEST_F(TcpServerCrowdTest, APhoneAfterAThousandIdlePeersAndAStormIsListedAndDialled)
{
    // More peers than this process may have descriptors. They connect while its event loop stands
    // still, so they are queued ahead of the first phone.
    PeerCrowd idle(server.serverPort(), 1100, 10);
    ASSERT_EQ(idle.connected(), 1100);
    QTcpSocket* first = phone("127.0.0.2");
    ASSERT_TRUE(waitUntil([&] { return listedLast(first); }, 30000)) << "listed: " << link.phoneCount();
    EXPECT_EQ(entered, 1101) << "every peer was accepted in turn";
    // 1,101 have entered, but fewer than 1,024 may stay open, so earlier peers must have been
    // closed to make room.
    EXPECT_LE(server.connectionCount(), qsizetype(kDesktopSoftLimit) - TcpServerControl::kDescriptorReserve);
    EXPECT_EQ(link.phoneCount(), server.connectionCount()) << "peers closed for room left the list";
    EXPECT_TRUE(dials(first));
    EXPECT_LT(cpuOfAnIdleSecond(), 0.5) << "a console at its descriptor limit idles";

    // 1,500 more at once, then every peer goes.
    PeerCrowd storm(server.serverPort(), 1500, 20);
    ASSERT_EQ(storm.connected(), 1500);
    // The 1,101 from before plus 1,500 make 2,601.
    ASSERT_TRUE(waitUntil([&] { return entered == 2601; }, 30000)) << "accepted " << entered;
    EXPECT_LT(cpuOfAnIdleSecond(), 0.5);
    idle.close();
    storm.close();
    // The first phone may have outlasted the storm or been closed for room, so one or none may
    // remain. The caption below is therefore built from phoneCount(), not a fixed number.
    ASSERT_TRUE(waitUntil([&] { return server.connectionCount() <= 1; }, 30000)) << server.connectionCount();

    QTcpSocket* second = phone("127.0.0.3");
    ASSERT_TRUE(waitUntil([&] { return listedLast(second); }, 10000));
    EXPECT_EQ(view.labelGetCaption(LabelId::Connection),
              QStringLiteral("手机已连接！连接数：%1个").arg(link.phoneCount()));
    EXPECT_TRUE(dials(second));
}

TEST_F(TcpServerCrowdTest, AcceptingResumesOnceDescriptorsAreFreeAgain)
{
    QTcpSocket* waiting = phone("127.0.0.4");
    // Waits on this socket alone, without running the event loop, so the server has not accepted
    // yet. It has to precede the filling, as the socket needs a descriptor itself.
    ASSERT_TRUE(waiting->waitForConnected(3000)) << "the kernel completes the connect before any accept";
    // Every descriptor of the process taken, so the next accept fails.
    std::vector<int> filler;
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(devNull, 0);
    filler.push_back(devNull);
    for (rlim_t i = 0; i < kDesktopSoftLimit; ++i) {
        const int fd = ::fcntl(devNull, F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            break;
        filler.push_back(fd);
    }
    // devNull and 1,024 successful copies would make 1,025 entries, so a smaller size shows that
    // the loop ended on a failed fcntl.
    ASSERT_LT(filler.size(), size_t(kDesktopSoftLimit)) << "the table is full";
    const double cpu = cpuOfAnIdleSecond();
    EXPECT_FALSE(listedLast(waiting));
    for (const int fd : filler)
        ::close(fd);
    EXPECT_LT(cpu, 0.5) << "a listener that cannot accept does not spin";
    // No new connection is made after the release, so the server has to take up the waiting one by
    // itself.
    ASSERT_TRUE(waitUntil([&] { return listedLast(waiting); }));
    EXPECT_TRUE(dials(waiting));
}
