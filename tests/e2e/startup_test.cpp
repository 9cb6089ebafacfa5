#include "tests/e2e/console_process.h"
#include "tests/support/event_loop.h"

#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace quorvel;

// The real program under its own X server: its window, its port, its end.
TEST(Startup, WindowAtFiftyFiftyAcceptsAPhoneAndClosesCleanly)
{
    e2e::ConsoleProcess console;
    ASSERT_TRUE(console.start());

    EXPECT_EQ(
        e2e::run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(console.windowId())}),
        QStringLiteral("Quorvel"));
    const QRect g = console.geometry();
    EXPECT_EQ(g.topLeft(), QPoint(50, 50));
    // No window manager here: the client area is the compact outer size
    // less the nominal frame.
    EXPECT_EQ(g.size(), QSize(250 - 8, 179 - 31));

    QTcpSocket phone;
    phone.connectToHost(QHostAddress::LocalHost, 19730);
    ASSERT_TRUE(phone.waitForConnected(5000));
    test::pump(300);
    EXPECT_EQ(phone.state(), QAbstractSocket::ConnectedState) << "the console keeps the phone's connection";

    console.requestClose();
    EXPECT_EQ(console.waitForExit(), 0);
    EXPECT_TRUE(test::waitUntil([&] { return phone.state() == QAbstractSocket::UnconnectedState; }, 3000));
}
