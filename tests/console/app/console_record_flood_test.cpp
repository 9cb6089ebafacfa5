// The console as it is wired: a phone that streams call records is held
// back while the records wait to be counted, so the queue stays bounded.

#include "tests/console/phone/flooding_peer.h"
#include "tests/support/console_fixture.h"

#include <QTimer>

namespace quorvel::test {
namespace {

TEST_F(ConsoleFixture, AStreamingPhoneIsHeldBackWhileItsRecordsWait)
{
    FloodingPeer flood(port());
    ASSERT_TRUE(flood.connected());
    qsizetype peak = 0;
    bool heldBack = false;
    // Runs inside the yields of the record split as well.
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, &sampler, [&] {
        peak = std::max(peak, console.messageDispatcher().waitingBytes());
        heldBack = heldBack || console.server().readingPaused();
    });
    sampler.start(0);
    flood.start(callRecords(64), 512); // 33 MB
    ASSERT_TRUE(
        waitUntil([&] { return flood.flooded() && console.messageDispatcher().waitingBytes() == 0; }, 60000));
    pump(200);
    EXPECT_TRUE(heldBack);
    EXPECT_FALSE(console.server().readingPaused()) << "reading goes on once the queue is worked off";
    EXPECT_LT(peak, 16 * 1024 * 1024);
    EXPECT_GT(console.callStats().totalDialled(), 30000);
}

} // namespace
} // namespace quorvel::test
