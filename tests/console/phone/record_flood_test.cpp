// A phone that streams call records while the console splits them: the
// queue of waiting messages stays bounded, because the server stops reading,
// and every message still takes effect once, in the order it arrived.

#include "console/phone/call_stats.h"
#include "console/phone/phone_message_dispatcher.h"
#include "platform/net/tcp_server_control.h"
#include "tests/console/phone/flooding_peer.h"
#include "tests/support/event_loop.h"
#include "tests/support/fakes.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::test::callRecords;
using quorvel::test::FloodingPeer;
using quorvel::test::waitUntil;

namespace {

const QByteArray kResume("\xBB\xD6\xB8\xB4"); // 恢复

// Counts one message with a fresh CallStats whose split callback does nothing. Summed over the
// reads, this gives the expected total without any queueing or nested events.
qint32 recordsCountedIn(const QByteArray& message)
{
    test::FakeMessageBoxes boxes;
    CallStats alone([] { return QDate(2019, 10, 8); }, boxes, [] {});
    alone.countCallRecords(Text(message));
    return alone.totalDialled();
}

} // namespace

TEST(RecordFlood, QueueStaysBoundedAndEveryMessageActsOnceInOrder)
{
    TcpServerControl server;
    ASSERT_TRUE(server.listen(0));
    test::FakeMessageBoxes boxes;
    FloodingPeer* peer = nullptr;
    qsizetype delivered = 0;
    qsizetype peakWaiting = 0;
    qsizetype waitingWhenResumeSent = -1;
    int holdBacks = 0;
    constexpr int kBlocks = 512;
    const QByteArray block = callRecords(64); // ~65 KB; 512 of them make 33 MB
    const qsizetype floodBytes = block.size() * kBlocks;

    // The stats callback needs the dispatcher and the dispatcher needs the stats, so the callback
    // goes through a pointer that is set before any data can arrive.
    PhoneMessageDispatcher* dispatcher = nullptr;
    CallStats stats([] { return QDate(2019, 10, 8); }, boxes,
                    [&] {
                        peakWaiting = std::max(peakWaiting, dispatcher->waitingBytes());
                        // Once the whole flood is read, 恢复 follows while records still wait.
                        if (delivered == floodBytes && waitingWhenResumeSent < 0) {
                            waitingWhenResumeSent = dispatcher->waitingBytes();
                            peer->sendLast(kResume);
                        }
                        // Running events inside the split lets the server read more of the flood,
                        // and those messages have to wait in the queue.
                        QCoreApplication::processEvents();
                    });
    qint32 countedAtResume = -1;
    int resumes = 0;
    // The total is taken at the moment the resume acts; a later look could not tell whether
    // records were counted after it.
    PhoneMessageDispatcher messages(stats, [&] {
        countedAtResume = stats.totalDialled();
        ++resumes;
    });
    dispatcher = &messages;
    messages.setHoldBack([&](bool on) {
        holdBacks += on ? 1 : 0;
        server.setReadingPaused(on);
    });
    QList<QByteArray> events;
    QObject::connect(&server, &TcpServerControl::dataArrived, &server, [&] {
        const QByteArray bytes = server.serverGetData();
        // Recorded and added up before the dispatcher gets it, because onPhoneData can run nested
        // events that deliver the next read and check the delivered total.
        events << bytes;
        delivered += bytes.size();
        messages.onPhoneData(bytes);
    });

    FloodingPeer flood(server.serverPort());
    peer = &flood;
    ASSERT_TRUE(flood.connected());
    flood.start(block, kBlocks);
    ASSERT_TRUE(waitUntil([&] { return resumes > 0; }, 60000))
        << "read " << delivered << " of " << floodBytes << " paused " << server.readingPaused() << " waiting "
        << messages.waitingBytes() << " events " << events.size() << " sent at " << waitingWhenResumeSent;

    ASSERT_FALSE(events.isEmpty());
    // The dispatcher compares a whole read with the control text, so a resume merged with records
    // would have no effect.
    EXPECT_EQ(events.last(), kResume) << "恢复 arrived as a message of its own";
    qint32 expected = 0;
    // Stops before the last event, which is the resume and holds no records.
    for (qsizetype i = 0; i + 1 < events.size(); ++i)
        expected += recordsCountedIn(events[i]);
    // The limit is 512 * 60 = 30720 records. A record cut in two by a read boundary may go
    // uncounted, which is why the exact expectation comes from the reads themselves and not from
    // what was sent.
    EXPECT_GT(expected, kBlocks * 60) << "nearly every record reached the console whole";
    EXPECT_EQ(countedAtResume, expected) << "恢复 took effect after every record before it, each counted once";
    EXPECT_EQ(stats.totalDialled(), expected);
    EXPECT_EQ(resumes, 1);
    EXPECT_GT(holdBacks, 0) << "the flood outran the console, which held the phone back";
    // About half of the 33 MB flood, so a queue that took in nearly all of it would fail here.
    EXPECT_LT(peakWaiting, 16 * 1024 * 1024) << "of a flood of " << floodBytes << " bytes";
    std::printf(
        "flood %lld bytes in %lld events, peak queue %lld bytes, held back %d times, %lld waiting at 恢复\n",
        qlonglong(floodBytes), qlonglong(events.size()), qlonglong(peakWaiting), holdBacks,
        qlonglong(waitingWhenResumeSent));
}
