// The real console under Xvfb: a phone connects on port 19730, a number goes
// onto the X clipboard, another window has the focus, Ctrl+F11 is pressed,
// and the phone receives exactly the number's GBK bytes.

#include "tests/e2e/console_process.h"
#include "tests/support/event_loop.h"

#include <QHostAddress>
#include <QProcess>
#include <QTcpSocket>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

TEST(DialHotkeyE2E, CtrlF11FromAnotherWindowSendsTheClipboardNumber)
{
    e2e::ConsoleProcess console;
    ASSERT_TRUE(console.start());

    QTcpSocket phone;
    ASSERT_TRUE(waitUntil(
        [&] {
            phone.abort();
            phone.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")), 19730);
            return phone.waitForConnected(200);
        },
        10000));

    QProcess clipboard;
    clipboard.start(QStringLiteral("xclip"),
                    {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    ASSERT_TRUE(clipboard.waitForStarted(5000));
    clipboard.write(QStringLiteral("138 0013 8000转8").toUtf8());
    clipboard.closeWriteChannel();

    QWidget other;
    other.setWindowTitle(QStringLiteral("another application"));
    other.resize(200, 100);
    other.show();
    ASSERT_TRUE(waitUntil([&] { return other.windowHandle() && other.windowHandle()->isExposed(); }));
    e2e::run(QStringLiteral("xdotool"),
             {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(other.winId())});
    EXPECT_EQ(e2e::run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).toULongLong(),
              quint64(other.winId()));

    // The console may take the phone's connection a moment after its window
    // shows; a press before that is refused silently, so press until it dials.
    QByteArray received;
    for (int attempt = 0; attempt < 10 && received.isEmpty(); ++attempt) {
        e2e::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+F11")});
        waitUntil([&] { return phone.bytesAvailable() > 0; }, 1000);
        received = phone.readAll();
    }
    pump(500);
    received += phone.readAll();
    EXPECT_EQ(received, QByteArray("138 0013 8000\xD7\xAA"
                                   "8"));

    console.requestClose();
    EXPECT_EQ(console.waitForExit(), 0);
    clipboard.kill();
    clipboard.waitForFinished(2000);
}

} // namespace
} // namespace quorvel::test
