/*
 * Joins the link, the call simulator and the sender through signals. Bytes from the console become
 * a number to dial; a logged call may set off a statistics run, and readiness for the next number
 * becomes a message to the console. Everything sent goes through m_sender, which keeps the spacing
 * whether a call, a connection or a typed command asked for it. Failed and lost connections lead
 * either to a retry or to finished() with an exit code.
 */
#include "companion/phone_app.h"

#include "companion/call_log.h"
#include "companion/event_printer.h"
#include "companion/phone_messages.h"
#include "companion/stdin_commands.h"
#include "platform/text/gbk_codec.h"

#include <QRandomGenerator>

namespace quorvel::companion {
namespace {

constexpr int kRetryMs = 1000;

CallTiming timingOf(const PhoneOptions& o)
{
    return {o.ringSeconds, o.resumeDelaySeconds, o.speed, o.autoResume};
}

// A given seed repeats the planner's draws; without one, each run draws a fresh seed.
quint32 seedOf(const PhoneOptions& o)
{
    return o.seed ? *o.seed : QRandomGenerator::global()->generate();
}

} // namespace

PhoneApp::PhoneApp(const PhoneOptions& options, CallLog& log, const Clock& clock, EventPrinter& printer,
                   QObject* parent)
    : QObject(parent),
      m_options(options),
      m_log(log),
      m_printer(printer),
      m_planner(options.answerPattern, options.unansweredShare, options.callMinSeconds, options.callMaxSeconds,
                seedOf(options)),
      m_calls(timingOf(options), m_planner, log, clock),
      m_sender(std::chrono::milliseconds(options.spacingMs)),
      m_link(options.address, options.port, options.bindAddress)
{
    // One socket serves all attempts to connect, so it is set once; while it is not connected the
    // sender drops what it tries to write.
    m_sender.setSocket(&m_link.socket());
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, &m_link, &ConsoleLink::connectToConsole);
    connect(&m_link, &ConsoleLink::connected, this, &PhoneApp::onConnected);
    connect(&m_link, &ConsoleLink::connectFailed, this, &PhoneApp::onConnectFailed);
    connect(&m_link, &ConsoleLink::lost, this, &PhoneApp::onLost);
    connect(&m_link, &ConsoleLink::commandReceived, this, &PhoneApp::onCommandReceived);
    connect(&m_sender, &MessageSender::messageSent, this,
            [this](const QByteArray& message) { m_printer.event(QStringLiteral("发送"), displayText(message)); });
    connect(&m_sender, &MessageSender::messageDropped, this, [this](const QByteArray& message) {
        m_printer.problem(QStringLiteral("not connected, not sent: ") + displayText(message));
    });
    // quit() may have found messages waiting, so it is tried again when the sender runs dry.
    connect(&m_sender, &MessageSender::drained, this, [this] {
        if (m_quitting)
            quit();
    });
    wireCalls();
}

void PhoneApp::wireCalls()
{
    // The number is cleaned only for display; the simulator keeps it as it was dialled.
    const auto show = [this](const QString& what) {
        return [this, what](const QString& detail) { m_printer.event(what, CallLog::cleanNumber(detail)); };
    };
    connect(&m_calls, &CallSimulator::numberQueued, this, show(QStringLiteral("排队")));
    connect(&m_calls, &CallSimulator::ringing, this, show(QStringLiteral("振铃")));
    connect(&m_calls, &CallSimulator::answered, this, show(QStringLiteral("接通")));
    connect(&m_calls, &CallSimulator::unanswered, this, show(QStringLiteral("未接通")));
    connect(&m_calls, &CallSimulator::callLogged, this, &PhoneApp::onCallLogged);
    connect(&m_calls, &CallSimulator::readyForNext, this, [this] { m_sender.send(resumeMessage()); });
}

void PhoneApp::start()
{
    m_link.connectToConsole();
}

void PhoneApp::onConnected()
{
    m_waitingReported = false;
    m_printer.event(QStringLiteral("已连接"), m_link.target());
    // onConnected() also runs after a reconnect; the flag keeps the run from being sent again.
    if (m_options.statsAfterCalls == 0 && !m_statsAfterDone) {
        m_statsAfterDone = true;
        sendStatsRun();
    }
}

void PhoneApp::onConnectFailed(const QString& reason)
{
    if (!m_options.reconnect) {
        m_printer.problem(QStringLiteral("cannot connect to the console at %1: %2").arg(m_link.target(), reason));
        emit finished(kExitNoConsole);
        return;
    }
    // Reported once per outage: attempts come every second, and onConnected() clears the flag.
    if (!m_waitingReported) {
        m_printer.problem(QStringLiteral("cannot connect to the console at %1: %2; trying again every second")
                              .arg(m_link.target(), reason));
        m_waitingReported = true;
    }
    m_retry.start();
}

void PhoneApp::onLost(const QString& reason)
{
    m_printer.problem(QStringLiteral("the console at %1 went away: %2").arg(m_link.target(), reason));
    if (!m_options.reconnect) {
        emit finished(kExitConsoleGone);
        return;
    }
    m_printer.problem(QStringLiteral("reconnecting every second"));
    // The loss has just been reported, so failed retries stay silent until the next connection.
    m_waitingReported = true;
    m_retry.start();
}

void PhoneApp::onCommandReceived(const QByteArray& bytes)
{
    const QString number = unicodeFromGbk(bytes);
    m_printer.event(QStringLiteral("收到号码"), CallLog::cleanNumber(number));
    m_calls.dial(number);
}

void PhoneApp::onCallLogged(const QString& record)
{
    m_printer.event(QStringLiteral("通话记录"), record);
    // callsMade() already includes this call: with statsAfterCalls at 3, the run starts after the
    // third record. It is queued before the resume message of this call, which the simulator
    // schedules only after this slot returns.
    if (m_options.statsAfterCalls == m_calls.callsMade() && !m_statsAfterDone) {
        m_statsAfterDone = true;
        sendStatsRun();
    }
}

// Sends the whole log, loaded records included, not only the calls since the last run.
void PhoneApp::sendStatsRun()
{
    m_sender.sendAll(statsRunMessages(m_log.records(), m_options.recordsPerMessage));
}

void PhoneApp::sendText(const QString& text)
{
    // No value means a malformed escape; an empty value means there was no text.
    const std::optional<QByteArray> bytes = sendCommandBytes(text);
    if (!bytes)
        m_printer.problem(QStringLiteral("send: a \\ starts no escape that is known (\\r \\n \\t \\0 \\\\ \\xHH)"));
    else if (bytes->isEmpty())
        m_printer.problem(QStringLiteral("send: nothing to send"));
    else
        m_sender.send(*bytes);
}

void PhoneApp::handleCommand(const QString& line)
{
    using Kind = StdinCommand::Kind;
    const StdinCommand command = parseStdinCommand(line);
    switch (command.kind) {
    case Kind::Empty:
        break;
    case Kind::Help:
        m_printer.plain(stdinCommandsHelp());
        break;
    case Kind::Stats:
        sendStatsRun();
        break;
    case Kind::Resume:
        m_sender.send(resumeMessage());
        break;
    case Kind::Send:
        sendText(command.argument);
        break;
    case Kind::Log:
        for (const QString& record : m_log.records())
            m_printer.plain(record + QLatin1Char('\n'));
        break;
    case Kind::Quit:
        quit();
        break;
    case Kind::Unknown:
        m_printer.problem(QStringLiteral("unknown command '%1'; type help for the list").arg(command.argument));
        break;
    }
}

// Ends in two steps: while the sender is busy this only sets m_quitting, and drained() calls it
// again. m_finished lets finished(0) go out once, even if quit is typed twice.
void PhoneApp::quit()
{
    // Messages already asked for go out first, still spaced.
    m_quitting = true;
    if (!m_sender.idle() || m_finished)
        return;
    m_finished = true;
    m_link.close();
    emit finished(0);
}

} // namespace quorvel::companion
