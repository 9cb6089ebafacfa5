// A phone that vanishes without closing its connection: keep-alive closes
// the connection and the server raises clientLeft. The vanishing is real: in
// a network namespace of this test's own, the loopback goes down under an
// open connection (no FIN, no reset reaches either side).

#include "platform/net/tcp_server_control.h"
#include "tests/support/event_loop.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace quorvel;
using quorvel::test::waitUntil;

namespace {

bool g_ownNetwork = false;

bool setLoopbackUp(bool up)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    if (ok) {
        request.ifr_flags = short(up ? (request.ifr_flags | IFF_UP) : (request.ifr_flags & ~IFF_UP));
        ok = ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    }
    ::close(fd);
    return ok;
}

// Before any thread exists: a network namespace with nothing but a loopback.
bool enterOwnNetwork()
{
    if (::unshare(CLONE_NEWNET) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
        return false;
    return setLoopbackUp(true);
}

int optionOf(int fd, int level, int name)
{
    int value = -1;
    socklen_t length = sizeof value;
    ::getsockopt(fd, level, name, &value, &length);
    return value;
}

// A peer on a raw socket, so that nothing in the event loop answers for it.
int connectRawPeer(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(port);
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QString addressOf(int fd)
{
    sockaddr_in local{};
    socklen_t length = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    return QStringLiteral("127.0.0.1:%1").arg(ntohs(local.sin_port));
}

} // namespace

TEST(TcpKeepAlive, EveryConnectionProbesAfterThirtyIdleSeconds)
{
    TcpServerControl server;
    ASSERT_TRUE(server.listen(0));
    const int peer = connectRawPeer(server.serverPort());
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(waitUntil([&] { return server.connectionCount() == 1; }));
    const int fd = int(server.descriptorOf(addressOf(peer)));
    ASSERT_GE(fd, 0);
    EXPECT_EQ(optionOf(fd, SOL_SOCKET, SO_KEEPALIVE), 1);
    EXPECT_EQ(optionOf(fd, IPPROTO_TCP, TCP_KEEPIDLE), 30);
    EXPECT_EQ(optionOf(fd, IPPROTO_TCP, TCP_KEEPINTVL), 5);
    EXPECT_EQ(optionOf(fd, IPPROTO_TCP, TCP_KEEPCNT), 3);
    EXPECT_EQ(optionOf(fd, IPPROTO_TCP, TCP_USER_TIMEOUT), 45000) << "unacknowledged dials give up as soon";
    ::close(peer);
}

TEST(TcpKeepAlive, AVanishedPeerLeavesLikeAClosedOne)
{
    if (!g_ownNetwork)
        GTEST_SKIP() << "no network namespace of our own (unshare refused)";
    TcpServerControl server;
    server.setKeepAlive({.idleSeconds = 1, .intervalSeconds = 1, .probes = 2}); // seconds instead of a minute
    ASSERT_TRUE(server.listen(0));
    QStringList left;
    QObject::connect(&server, &TcpServerControl::clientLeft, &server, [&] { left << server.serverGetClient(); });
    const int idle = connectRawPeer(server.serverPort());
    const int dialled = connectRawPeer(server.serverPort());
    ASSERT_GE(idle, 0);
    ASSERT_GE(dialled, 0);
    ASSERT_TRUE(waitUntil([&] { return server.connectionCount() == 2; }));

    ASSERT_TRUE(setLoopbackUp(false));
    // A dial the kernel queues and never delivers: reported as sent, once.
    EXPECT_TRUE(server.serverSend(addressOf(dialled), QByteArray("13800138000"), 3));
    const bool bothLeft = waitUntil([&] { return left.size() == 2; }, 30000);
    setLoopbackUp(true);
    ASSERT_TRUE(bothLeft) << "left: " << left.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(left.contains(addressOf(idle)));
    EXPECT_TRUE(left.contains(addressOf(dialled)));
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_FALSE(server.serverSend(addressOf(dialled), QByteArray("13800138000"), 3));
    ::close(idle);
    ::close(dialled);
}

int main(int argc, char** argv)
{
    g_ownNetwork = enterOwnNetwork();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
