// The real console under Xvfb: a phone connects on port 19730, a number goes
// onto the X clipboard, another window has the focus, Ctrl+F11 is pressed,
// and the phone receives exactly the number's GBK bytes.

#include "tests/support/event_loop.h"

#include <QGuiApplication>
#include <QHostAddress>
#include <QProcess>
#include <QTcpSocket>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

namespace quorvel::test {
namespace {

QString consoleBinary()
{
    return qEnvironmentVariable("QUORVEL_BINARY_DIR") + QStringLiteral("/app/quorvel");
}

// Runs a tool to its end and gives its standard output.
QByteArray run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(10000);
    return p.readAllStandardOutput();
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(qstrlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return a;
}

// What the close button of a window manager does: WM_DELETE_WINDOW.
void askToClose(quint32 window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(c, "WM_PROTOCOLS");
    event.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

TEST(DialHotkeyE2E, CtrlF11FromAnotherWindowSendsTheClipboardNumber)
{
    QProcess console;
    console.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    console.start(consoleBinary(), {});
    ASSERT_TRUE(console.waitForStarted(5000)) << qPrintable(consoleBinary());

    QTcpSocket phone;
    ASSERT_TRUE(waitUntil(
        [&] {
            phone.abort();
            phone.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")), 19730);
            return phone.waitForConnected(200);
        },
        10000));
    // The window is shown once the console has started handling events.
    const QByteArray found = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                                            QStringLiteral("--name"), QStringLiteral("^Quorvel$")});
    const quint32 consoleWindow = found.split('\n').value(0).toUInt();
    ASSERT_NE(consoleWindow, 0u);

    QProcess clipboard;
    clipboard.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                              QStringLiteral("clipboard")});
    ASSERT_TRUE(clipboard.waitForStarted(5000));
    clipboard.write(QStringLiteral("138 0013 8000转8").toUtf8());
    clipboard.closeWriteChannel();

    QWidget other;
    other.setWindowTitle(QStringLiteral("another application"));
    other.resize(200, 100);
    other.show();
    ASSERT_TRUE(waitUntil([&] { return other.windowHandle() && other.windowHandle()->isExposed(); }));
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                                    QString::number(other.winId())});
    EXPECT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed().toULongLong(),
              quint64(other.winId()));

    // The console may take the phone's connection a moment after its window
    // shows; a press before that is refused silently, so press until it dials.
    QByteArray received;
    for (int attempt = 0; attempt < 10 && received.isEmpty(); ++attempt) {
        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+F11")});
        waitUntil([&] { return phone.bytesAvailable() > 0; }, 1000);
        received = phone.readAll();
    }
    pump(500);
    received += phone.readAll();
    EXPECT_EQ(received, QByteArray("138 0013 8000\xD7\xAA" "8"));

    askToClose(consoleWindow);
    EXPECT_TRUE(console.waitForFinished(10000));
    EXPECT_EQ(console.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(console.exitCode(), 0);
    clipboard.kill();
    clipboard.waitForFinished(2000);
    if (console.state() != QProcess::NotRunning) {
        console.kill();
        console.waitForFinished(2000);
    }
}

} // namespace
} // namespace quorvel::test
