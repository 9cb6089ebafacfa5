/*
 * Drives a PhoneLink with real loopback sockets and a fake view, so each join, hang-up and dial
 * passes through TcpServerControl. The fixture forwards the server's enter and leave signals to
 * the link, which then updates its address list and the connection label. Tests open phones in a
 * chosen order, because the list keeps that order and its last entry receives the dial. Socket
 * events arrive through the event loop, so the helpers wait for an effect before a test checks
 * anything.
 */
#include "console/phone/phone_link.h"

#include "platform/net/tcp_server_control.h"
#include "tests/support/event_loop.h"
#include "tests/support/fakes.h"

#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::test::FakeConsoleView;
using quorvel::test::pump;
using quorvel::test::waitUntil;

namespace {

constexpr Rgb kBlack = 0x000000;
constexpr Rgb kGrey = 0x808080;

// Phones at distinct IPs: every 127.x.y.z address reaches the loopback.
class PhoneLinkTest : public ::testing::Test {
protected:
    // Port 0 lets the system pick a free port, so parallel runs do not collide; phone() asks the
    // server for the real one.
    void SetUp() override
    {
        ASSERT_TRUE(server.listen(0));
        QObject::connect(&server, &TcpServerControl::clientEntered, &owner, [this] { link.onPhoneConnected(); });
        QObject::connect(&server, &TcpServerControl::clientLeft, &owner, [this] { link.onPhoneDisconnected(); });
    }

    // The socket is bound to ip before it connects, so the server sees that address as the peer.
    // Waiting until the server's own list has grown makes the join order equal the call order.
    QTcpSocket* phone(const char* ip)
    {
        auto* s = new QTcpSocket(&owner);
        EXPECT_TRUE(s->bind(QHostAddress(QString::fromLatin1(ip)), 0));
        const qsizetype before = server.connectionAddresses().size();
        s->connectToHost(QHostAddress::LocalHost, server.serverPort());
        EXPECT_TRUE(waitUntil([&] { return server.connectionAddresses().size() > before; }));
        return s;
    }
    void hangUp(QTcpSocket* s)
    {
        const QString before = view.labelGetCaption(LabelId::Connection);
        // With the caption removed, its return proves that the link handled this hang-up, even if
        // the new text equals the old.
        view.labels.remove(LabelId::Connection);
        s->disconnectFromHost();
        EXPECT_TRUE(waitUntil([&] { return view.labels.contains(LabelId::Connection); })) << before.toStdString();
    }
    static QString address(const QTcpSocket* s)
    {
        return QStringLiteral("%1:%2").arg(s->localAddress().toString()).arg(s->localPort());
    }
    QString label() const { return view.labelGetCaption(LabelId::Connection); }
    // The fallback lies outside the 24-bit colours, so a colour that was never set matches neither
    // black nor grey.
    Rgb colour() const { return view.labelColours.value(LabelId::Connection, 0xFFFFFFFF); }

    QObject owner;
    FakeConsoleView view;
    TcpServerControl server;
    PhoneLink link{server, view};
};

} // namespace

TEST_F(PhoneLinkTest, PhonesJoinTheListAndTheLastIsTheTarget)
{
    QTcpSocket* first = phone("127.0.0.2");
    EXPECT_EQ(link.phoneClients(), QStringList{address(first)});
    EXPECT_EQ(label(), QStringLiteral("手机已连接！连接数：1个"));
    EXPECT_EQ(colour(), kBlack);

    QTcpSocket* second = phone("127.0.0.3");
    EXPECT_EQ(link.phoneClients(), (QStringList{address(first), address(second)}));
    EXPECT_EQ(label(), QStringLiteral("手机已连接！连接数：2个"));

    view.edits[EditId::Number] = QStringLiteral("13800138000");
    EXPECT_TRUE(link.sendDialCommand());
    ASSERT_TRUE(waitUntil([&] { return second->bytesAvailable() >= 11; }));
    // Eleven bytes have arrived; the extra time lets any surplus byte show up before the exact
    // comparison.
    pump(50);
    EXPECT_EQ(second->readAll(), QByteArray("13800138000")) << "exactly the eleven bytes, nothing added";
    EXPECT_EQ(first->bytesAvailable(), 0);
}

TEST_F(PhoneLinkTest, SameIpAgainTakesOverItsEntryInPlace)
{
    QTcpSocket* oldConnection = phone("127.0.0.2");
    QTcpSocket* second = phone("127.0.0.3");
    QTcpSocket* again = phone("127.0.0.2");
    EXPECT_EQ(link.phoneClients(), (QStringList{address(again), address(second)}));
    EXPECT_EQ(label(), QStringLiteral("手机已连接！连接数：2个"));

    hangUp(oldConnection);
    // The old connection's port is no longer listed, so its close removes nothing, yet the label
    // still turns to the disconnected text.
    EXPECT_EQ(link.phoneClients(), (QStringList{address(again), address(second)}));
    EXPECT_EQ(label(), QStringLiteral("手机已断开！连接数：2个"));
    EXPECT_EQ(colour(), kGrey);
}

TEST_F(PhoneLinkTest, AnIpThatIsOnlyAPrefixOfAnotherDoesNotTakeItOver)
{
    // The longer address joins first, so a search by prefix would meet its entry before that of
    // 127.0.0.1.
    QTcpSocket* longer = phone("127.0.0.12");
    QTcpSocket* shorter = phone("127.0.0.1");
    QTcpSocket* shorterAgain = phone("127.0.0.1");
    EXPECT_EQ(link.phoneClients(), (QStringList{address(longer), address(shorterAgain)}));
    hangUp(shorterAgain);
    EXPECT_EQ(link.phoneClients(), QStringList{address(longer)});
    Q_UNUSED(shorter);
}

TEST_F(PhoneLinkTest, TheMiddlePhoneLeaving)
{
    QTcpSocket* a = phone("127.0.0.2");
    QTcpSocket* b = phone("127.0.0.3");
    QTcpSocket* c = phone("127.0.0.4");
    hangUp(b);
    EXPECT_EQ(link.phoneClients(), (QStringList{address(a), address(c)}));
    EXPECT_EQ(label(), QStringLiteral("手机已断开！连接数：2个"));
    EXPECT_EQ(link.phoneClients().last(), address(c));
}

TEST_F(PhoneLinkTest, ACloseWithAnEmptyListStillUpdatesTheLabel)
{
    link.onPhoneDisconnected();
    EXPECT_EQ(label(), QStringLiteral("手机已断开！连接数：0个"));
    EXPECT_EQ(colour(), kGrey);
    EXPECT_TRUE(link.phoneClients().isEmpty());
}

TEST_F(PhoneLinkTest, DialCommandIsTheGbkBytesOfTheNumberBox)
{
    QTcpSocket* p = phone("127.0.0.2");
    view.edits[EditId::Number] = QStringLiteral(" 010-1234 转八 ");
    EXPECT_TRUE(link.sendDialCommand());
    // Fifteen bytes: eleven ASCII characters, spaces included, and two GBK characters of two bytes
    // each. The outer spaces are sent untrimmed.
    ASSERT_TRUE(waitUntil([&] { return p->bytesAvailable() >= 15; }));
    pump(50);
    EXPECT_EQ(p->readAll(), QByteArray(" 010-1234 \xD7\xAA\xB0\xCB "));
}
