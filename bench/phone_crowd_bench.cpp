// The CPU time the console spends accepting and listing 5,000 idle peers,
// each from a loopback address of its own (held by a child process), and
// the CPU time of one idle second with all of them connected.

#include "console/phone/phone_link.h"
#include "platform/net/descriptor_limit.h"
#include "platform/net/tcp_server_control.h"
#include "tests/platform/net/peer_crowd.h"
#include "tests/support/fakes.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

double cpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace quorvel;
    QCoreApplication app(argc, argv);
    const long limit = raiseDescriptorLimit();
    constexpr int kPeers = 5000;
    if (limit < 2 * kPeers) {
        std::printf("descriptor limit %ld is too low for %d peers\n", limit, kPeers);
        return 1;
    }
    test::FakeConsoleView view;
    TcpServerControl server;
    PhoneLink link(server, view);
    QObject::connect(&server, &TcpServerControl::clientEntered, &server, [&] { link.onPhoneConnected(); });
    QObject::connect(&server, &TcpServerControl::clientLeft, &server, [&] { link.onPhoneDisconnected(); });
    if (!server.listen(0))
        return 1;
    // In crowds of 1,000, which the kernel's backlog (4,096) holds until the
    // console accepts them; the console's CPU time is counted throughout.
    std::vector<std::unique_ptr<test::PeerCrowd>> crowds;
    int connected = 0;
    double acceptingCpu = 0;
    for (int c = 0; c < kPeers / 1000; ++c) {
        crowds.push_back(std::make_unique<test::PeerCrowd>(server.serverPort(), 1000, 30 + c));
        connected += crowds.back()->connected();
        const double before = cpuSeconds();
        QEventLoop accepting; // sleeps while nothing happens (waitUntil polls)
        QObject::connect(&server, &TcpServerControl::clientEntered, &accepting, [&] {
            if (link.phoneCount() == connected)
                accepting.quit();
        });
        QTimer::singleShot(60000, &accepting, &QEventLoop::quit);
        accepting.exec();
        acceptingCpu += cpuSeconds() - before;
    }
    const bool all = link.phoneCount() == kPeers;
    const double idleBefore = cpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
    std::printf("%d peers connected, %lld listed%s: %.3f s of CPU to accept and list them, "
                "%.3f s of CPU in one idle second\n",
                connected, qlonglong(link.phoneCount()), all ? "" : " (not all)", acceptingCpu,
                cpuSeconds() - idleBefore);
    return all ? 0 : 1;
}
