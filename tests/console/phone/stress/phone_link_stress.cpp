// Hostile phones against the server and the message dispatcher, for the
// sanitizer builds: a phone that streams call records while the console
// splits them, and a phone that never reads what it is sent. Fails (exit 1)
// when the queue grows past its bound, a message is lost or counted twice,
// or a send to the silent phone does not fail.

#include "console/phone/call_stats.h"
#include "console/phone/phone_link.h"
#include "console/phone/phone_message_dispatcher.h"
#include "platform/net/tcp_server_control.h"
#include "tests/console/phone/flooding_peer.h"
#include "tests/support/event_loop.h"
#include "tests/support/fakes.h"

#include <QCoreApplication>

#include <cstdio>

using namespace quorvel;
using quorvel::test::callRecords;
using quorvel::test::FloodingPeer;
using quorvel::test::waitUntil;

namespace {

// Returns true when the total at the resume equals the sum of the reads counted one by one and the
// queue peaked below 16 MB. A failed listen, connection or wait also returns false.
bool recordFlood(int blocks)
{
    TcpServerControl server;
    if (!server.listen(0))
        return false;
    test::FakeMessageBoxes boxes;
    const QByteArray block = callRecords(64);
    const qsizetype floodBytes = block.size() * blocks;
    qsizetype delivered = 0;
    qsizetype peak = 0;
    bool lastSent = false;
    FloodingPeer flood(server.serverPort());
    PhoneMessageDispatcher* dispatcher = nullptr;
    CallStats stats([] { return QDate(2019, 10, 8); }, boxes,
                    [&] {
                        peak = std::max(peak, dispatcher->waitingBytes());
                        // The resume goes out once, after the last flood byte has been read but
                        // while a split is still running, so it has to queue behind the waiting
                        // records.
                        if (delivered == floodBytes && !lastSent) {
                            lastSent = true;
                            flood.sendLast(QByteArray("\xBB\xD6\xB8\xB4")); // 恢复
                        }
                        QCoreApplication::processEvents();
                    });
    qint32 countedAtResume = -1;
    // Starts at -1 so that any total, even 0, shows that the resume took effect; the wait below
    // relies on this.
    PhoneMessageDispatcher messages(stats, [&] { countedAtResume = stats.totalDialled(); });
    dispatcher = &messages;
    messages.setHoldBack([&](bool on) { server.setReadingPaused(on); });
    QList<QByteArray> events;
    QObject::connect(&server, &TcpServerControl::dataArrived, &server, [&] {
        events << server.serverGetData();
        delivered += events.last().size();
        messages.onPhoneData(events.last());
    });
    if (!flood.connected())
        return false;
    flood.start(block, blocks);
    if (!waitUntil([&] { return countedAtResume >= 0; }, 240000)) {
        std::fprintf(stderr, "record flood: 恢复 never took effect (read %lld of %lld)\n", qlonglong(delivered),
                     qlonglong(floodBytes));
        return false;
    }
    qint32 expected = 0;
    for (qsizetype i = 0; i + 1 < events.size(); ++i) {
        // A new CallStats for each read keeps the counts apart, and its empty callback runs no
        // events.
        CallStats alone([] { return QDate(2019, 10, 8); }, boxes, [] {});
        alone.countCallRecords(Text(events[i]));
        expected += alone.totalDialled();
    }
    std::printf("record flood: %lld bytes in %lld reads, peak queue %lld bytes, %d records counted of %d\n",
                qlonglong(floodBytes), qlonglong(events.size()), qlonglong(peak), countedAtResume, expected);
    return countedAtResume == expected && peak < 16 * 1024 * 1024;
}

// Fills the path to a phone that reads nothing, then sends it a dial and returns true if that send
// fails.
bool silentPhone()
{
    TcpServerControl server;
    if (!server.listen(0))
        return false;
    FloodingPeer silent(server.serverPort()); // connected, never started: it reads nothing
    // The server learns of the connection through the event loop; without this wait the address
    // list could still be empty when first() is called.
    if (!silent.connected() || !waitUntil([&] { return server.connectionCount() == 1; }))
        return false;
    const QString address = server.connectionAddresses().first();
    const QByteArray chunk(1024 * 1024, '9');
    bool full = false;
    // Sends 1 MB chunks until one is refused, at most 256 of them, so the loop ends even if the
    // buffers never fill.
    for (int i = 0; i < 256 && !full; ++i)
        full = !server.serverSend(address, chunk);
    // Uses the link's own wait limit, so the send may wait for room as a real dial does before it
    // gives up.
    const bool sent = server.serverSend(address, QByteArray("13800138000"), PhoneLink::kSendWaitLimit).ok;
    std::printf("silent phone: buffers full %d, dial reported %s\n", int(full), sent ? "sent" : "failed");
    // A dial that fails before the buffers are full would prove nothing, so both conditions count.
    return full && !sent;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int blocks = argc > 1 ? QByteArray(argv[1]).toInt() : 256;
    // Both checks run before their results are combined, so a failed flood does not skip the
    // silent phone.
    const bool flood = recordFlood(blocks);
    const bool silent = silentPhone();
    return flood && silent ? 0 : 1;
}
