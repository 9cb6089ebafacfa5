/*
 * Declares the object that owns the phone's parts, and the codes the program exits with on
 * failure. Typed commands and console traffic come in through its methods, and the end of the
 * program is announced through finished(). The log and the printer are borrowed and must outlive
 * the object.
 */
#pragma once

#include "companion/call_planner.h"
#include "companion/call_simulator.h"
#include "companion/console_link.h"
#include "companion/message_sender.h"
#include "companion/phone_options.h"

#include <QObject>
#include <QTimer>

namespace quorvel {
class Clock;
}

namespace quorvel::companion {

class CallLog;
class EventPrinter;

inline constexpr int kExitBadUsage = 2;
inline constexpr int kExitNoConsole = 3;
inline constexpr int kExitConsoleGone = 4;

// The phone as a whole: the link to the console, the calls, the messages
// back and the commands typed on standard input.
class PhoneApp : public QObject {
    Q_OBJECT
public:
    PhoneApp(const PhoneOptions& options, CallLog& log, const Clock& clock, EventPrinter& printer,
             QObject* parent = nullptr);

    // Connect finished() first: a failed bind can emit it from within this call.
    void start();
    void handleCommand(const QString& line);

signals:
    void finished(int exitCode);

private:
    void onConnected();
    void onConnectFailed(const QString& reason);
    void onLost(const QString& reason);
    void onCommandReceived(const QByteArray& bytes);
    void onCallLogged(const QString& record);
    void sendStatsRun();
    void sendText(const QString& text);
    void quit();
    void wireCalls();

    PhoneOptions m_options;
    CallLog& m_log;
    EventPrinter& m_printer;
    // Declared before m_calls, which holds a reference to it.
    CallPlanner m_planner;
    CallSimulator m_calls;
    MessageSender m_sender;
    // Destroyed before m_sender, whose QPointer to the socket then becomes null.
    ConsoleLink m_link;
    QTimer m_retry;
    bool m_statsAfterDone = false;
    bool m_waitingReported = false;
    bool m_quitting = false;
    bool m_finished = false;
};

} // namespace quorvel::companion
