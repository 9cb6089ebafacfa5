/*
 * Drives a TcpServerControl over loopback with QTcpSocket peers in the same thread, so nothing
 * reaches the server until a test lets events run. A Recorder on the three signals copies the
 * client and data slot during the emission, because the slot is expected to be empty afterwards.
 * The fixture listens on port 0, which lets the system pick a free port, and names peers as the
 * server does, by ip and port, to match events with sockets.
 */
#include "platform/net/tcp_server_control.h"

#include "tests/support/event_loop.h"

#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::test::pump;
using quorvel::test::waitUntil;

namespace {

// Records each event with what the slot held while it was handled.
struct Recorder {
    struct Event {
        QString kind;
        QString client;
        QByteArray data;
    };
    QList<Event> events;

    // The lambdas capture this, so a Recorder has to stay where it was constructed; a copy would
    // record nothing.
    explicit Recorder(TcpServerControl& s)
    {
        QObject::connect(&s, &TcpServerControl::clientEntered, &s, [this, &s] {
            events.append({QStringLiteral("entered"), s.serverGetClient(), s.serverGetData()});
        });
        QObject::connect(&s, &TcpServerControl::dataArrived, &s, [this, &s] {
            events.append({QStringLiteral("data"), s.serverGetClient(), s.serverGetData()});
        });
        QObject::connect(&s, &TcpServerControl::clientLeft, &s, [this, &s] {
            events.append({QStringLiteral("left"), s.serverGetClient(), s.serverGetData()});
        });
    }
    qsizetype count(const QString& kind) const
    {
        return std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.kind == kind; });
    }
};

class TcpServerControlTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.listen(0)); }

    // A peer connected and seen by the server.
    QTcpSocket* connectPeer()
    {
        auto* s = new QTcpSocket(&owner);
        // Taken before connecting, so the wait ends on this peer's arrival however many are listed
        // already.
        const qsizetype before = server.connectionAddresses().size();
        s->connectToHost(QHostAddress::LocalHost, server.serverPort());
        EXPECT_TRUE(waitUntil([&] { return server.connectionAddresses().size() > before; }));
        return s;
    }
    QString addressOf(const QTcpSocket* s) const { return QStringLiteral("127.0.0.1:%1").arg(s->localPort()); }

    // Parent of the peer sockets, which are deleted with it.
    QObject owner;
    TcpServerControl server;
    // Declared after server, which it connects to during construction. Its slots are connected
    // before those a test adds, so Qt calls them first and a test's handler finds its event
    // already recorded.
    Recorder rec{server};
};

} // namespace

TEST_F(TcpServerControlTest, NamesEachConnectionByIpAndPort)
{
    QTcpSocket* peer = connectPeer();
    ASSERT_EQ(rec.events.size(), 1);
    EXPECT_EQ(rec.events[0].kind, QStringLiteral("entered"));
    EXPECT_EQ(rec.events[0].client, addressOf(peer));
    EXPECT_EQ(server.serverGetClient(), QString()) << "the slot is cleared after the handler";
}

TEST_F(TcpServerControlTest, TwoMessagesInOneReadAreOneDataEvent)
{
    QTcpSocket* peer = connectPeer();
    // Both writes happen before the event loop runs again, so the server finds them together.
    peer->write(QByteArray("\xBB\xD6\xB8\xB4"));
    peer->write(QByteArray("\xBC\xC7\xC2\xBC\xB7\xA2\xCB\xCD\xCD\xEA"));
    peer->flush();
    ASSERT_TRUE(waitUntil([&] { return rec.count(QStringLiteral("data")) >= 1; }));
    // A surplus event would come after the first, so the loop runs on before the count is final.
    pump(100);
    ASSERT_EQ(rec.count(QStringLiteral("data")), 1);
    EXPECT_EQ(rec.events.last().data, QByteArray("\xBB\xD6\xB8\xB4\xBC\xC7\xC2\xBC\xB7\xA2\xCB\xCD\xCD\xEA"));
    EXPECT_EQ(rec.events.last().client, addressOf(peer));
    EXPECT_TRUE(server.serverGetData().isEmpty());
}

TEST_F(TcpServerControlTest, SendsExactlyTheBytesToTheNamedConnection)
{
    QTcpSocket* a = connectPeer();
    QTcpSocket* b = connectPeer();
    EXPECT_TRUE(server.serverSend(addressOf(b), QByteArray("13800138000"), 3000));
    ASSERT_TRUE(waitUntil([&] { return b->bytesAvailable() >= 11; }));
    // Gives surplus or misdirected bytes time to arrive before both sockets are checked.
    pump(50);
    EXPECT_EQ(b->readAll(), QByteArray("13800138000"));
    EXPECT_EQ(a->bytesAvailable(), 0);
}

TEST_F(TcpServerControlTest, UnknownAddressAndZeroBytes)
{
    QTcpSocket* peer = connectPeer();
    // The result depends on the address being listed, not on the data: port 1 belongs to no peer
    // here, while zero bytes to a listed connection succeed and nothing arrives.
    EXPECT_FALSE(server.serverSend(QStringLiteral("127.0.0.1:1"), QByteArray("123"), 3000));
    EXPECT_FALSE(server.serverSend(QString(), QByteArray("123"), 3000));
    EXPECT_TRUE(server.serverSend(addressOf(peer), QByteArray(), 3000));
    pump(100);
    EXPECT_EQ(peer->bytesAvailable(), 0);
}

TEST_F(TcpServerControlTest, PeerCloseLeavesTheListBeforeClientLeft)
{
    QTcpSocket* a = connectPeer();
    QTcpSocket* b = connectPeer();
    // Kept now, because localPort() is 0 once the socket has disconnected.
    const QString aAddress = addressOf(a);
    QStringList listDuringLeft;
    QObject::connect(&server, &TcpServerControl::clientLeft, &owner,
                     [&] { listDuringLeft = server.connectionAddresses(); });
    a->disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return rec.count(QStringLiteral("left")) == 1; }));
    EXPECT_EQ(rec.events.last().client, aAddress);
    EXPECT_EQ(listDuringLeft, QStringList{addressOf(b)});
    EXPECT_FALSE(server.serverSend(aAddress, QByteArray("1"), 0)) << "a closed connection is no longer listed";
}

TEST_F(TcpServerControlTest, NestedEventClearsTheSlotOfTheInterruptedHandler)
{
    connectPeer();
    QTcpSocket* second = nullptr;
    // Tells a handler that has not finished from one that read an empty client.
    QString clientAfterNested = QStringLiteral("unset");
    bool nested = false;
    // "y" raises the first data event; the handler then sends "x" from the other peer and waits.
    // That event brings the count to 2, its nested call returns at the guard, and the outer
    // handler reads a slot already cleared.
    QObject::connect(&server, &TcpServerControl::dataArrived, &owner, [&] {
        if (nested)
            return;
        nested = true;
        // Let a second connection's event run inside this handler.
        second->write("x");
        second->flush();
        waitUntil([&] { return rec.count(QStringLiteral("data")) >= 2; });
        clientAfterNested = server.serverGetClient();
    });
    second = connectPeer();
    // Children are kept in creation order, so this is the peer from the first connectPeer().
    QTcpSocket* first = qobject_cast<QTcpSocket*>(owner.children().first());
    first->write("y");
    first->flush();
    ASSERT_TRUE(waitUntil([&] { return clientAfterNested != QStringLiteral("unset"); }));
    EXPECT_EQ(clientAfterNested, QString());
}

TEST_F(TcpServerControlTest, PortInUseCannotBeBound)
{
    TcpServerControl other;
    EXPECT_FALSE(other.listen(server.serverPort()));
}

TEST_F(TcpServerControlTest, ABlockArrivingWhileAHandlerYieldsIsAnEventOfItsOwn)
{
    QTcpSocket* peer = connectPeer();
    QList<QByteArray> seen;
    bool yielding = false;
    QObject::connect(&server, &TcpServerControl::dataArrived, &owner, [&] {
        seen << server.serverGetData();
        if (yielding)
            return;
        // Set before events run, so the nested call records its block without sending again.
        yielding = true;
        // The handler lets events run while the same phone sends again.
        peer->write("second");
        peer->flush();
        waitUntil([&] { return seen.size() >= 2; }, 2000);
    });
    peer->write("first");
    peer->flush();
    ASSERT_TRUE(waitUntil([&] { return seen.size() >= 2; }));
    // Checks separate blocks in order; whether the second came inside the handler or after it
    // makes no difference.
    EXPECT_EQ(seen, (QList<QByteArray>{"first", "second"}));
}
