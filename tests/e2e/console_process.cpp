/*
 * Runs the console as a child process and deals with its window from outside. start() launches the
 * program and polls xdotool until the window shows, then stores its id in m_window. geometry() and
 * requestClose() use that id, so they need a start() that returned true; each opens an X
 * connection of its own and closes it before returning.
 */
#include "tests/e2e/console_process.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace quorvel::e2e {

QString run(const QString& program, const QStringList& args, int* exitCode)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(15000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Tools end their output with a newline; trimming lets callers compare the text or turn it
    // into a number directly.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

ConsoleProcess::ConsoleProcess()
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

ConsoleProcess::~ConsoleProcess()
{
    // A test that stops early leaves the console running, which would keep its port and window
    // into the next test. The wait lets the killed process be collected before m_process is
    // destroyed.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool ConsoleProcess::start(const QStringList& extraEnvironment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The split is at the first equals sign, so "A=b=c" sets A to "b=c". These entries come last
    // and override both the inherited environment and the platform set above.
    for (const QString& kv : extraEnvironment)
        env.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
    m_process.setProcessEnvironment(env);
    m_process.start(qEnvironmentVariable("QUORVEL_BINARY_DIR") + QStringLiteral("/app/quorvel"), {});
    if (!m_process.waitForStarted(5000))
        return false;
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        const QString ids =
            run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                            QStringLiteral("--name"), QStringLiteral("^Quorvel$")});
        if (!ids.isEmpty()) {
            // xdotool prints one id per line; with several matches the first is taken.
            m_window = ids.split(QLatin1Char('\n')).first().toUInt();
            return true;
        }
        // Between two looks, wait on the program's end: a console that
        // dies at start-up is reported at once, not after the deadline.
        if (m_process.state() == QProcess::NotRunning || m_process.waitForFinished(100))
            return false;
    }
    return false;
}

QRect ConsoleProcess::geometry() const
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    QRect r;
    // The x and y of a geometry reply are relative to the parent window, so just the size is taken
    // from it. The position comes from translating the window's own origin (0, 0) into root
    // coordinates. If either reply is missing, the result stays a null rectangle.
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, m_window), nullptr);
    xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, m_window, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, 0, 0),
        nullptr);
    if (g && t)
        r = QRect(t->dst_x, t->dst_y, g->width, g->height);
    std::free(g);
    std::free(t);
    xcb_disconnect(c);
    return r;
}

namespace {
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    // The 0 lets the server create the atom if it does not exist yet; a failed request gives 0,
    // which is no atom.
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : 0;
    std::free(r);
    return a;
}
} // namespace

void ConsoleProcess::requestClose() const
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = m_window;
    e.type = atom(c, "WM_PROTOCOLS");
    // By the window manager protocol, the first data word names the request and the second carries
    // a time stamp. With an empty event mask the server sends the message to the client that
    // created the window.
    e.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
    e.data.data32[1] = XCB_CURRENT_TIME;
    // A checked request makes a round trip, so the event is delivered
    // before the connection goes away.
    std::free(xcb_request_check(
        c, xcb_send_event_checked(c, 0, m_window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e))));
    xcb_disconnect(c);
}

int ConsoleProcess::waitForExit(int timeoutMs)
{
    if (!m_process.waitForFinished(timeoutMs))
        return -1;
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

} // namespace quorvel::e2e
