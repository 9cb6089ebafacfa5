/*
 * Builds the phone from the command line, joins it to standard input and runs the event loop until
 * finished() supplies the exit code. A bad command line, a help request or a log file that fails
 * to load ends the program before the phone exists. The clock, printer and log are created before
 * the phone, which uses them by reference, and so outlive it.
 */
#include "companion/call_log.h"
#include "companion/event_printer.h"
#include "companion/phone_app.h"
#include "companion/phone_options.h"
#include "companion/stdin_reader.h"
#include "platform/desktop/clock.h"

#include <QCoreApplication>

#include <cstdio>

using namespace quorvel;
using namespace quorvel::companion;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvel-phone"));
    SystemClock clock;
    EventPrinter printer(clock, stdout, stderr);

    const ParsedCommandLine parsed = parsePhoneCommandLine(QCoreApplication::arguments());
    if (!parsed.error.isEmpty()) {
        printer.problem(parsed.error + QStringLiteral(" (see quorvel-phone --help)"));
        return kExitBadUsage;
    }
    if (parsed.helpRequested) {
        printer.plain(phoneHelpText());
        return 0;
    }
    CallLog log;
    if (!parsed.options.logFile.isEmpty()) {
        if (const IoResult loaded = log.loadFile(parsed.options.logFile); !loaded) {
            printer.problem(loaded.error);
            return kExitBadUsage;
        }
        printer.event(QStringLiteral("载入记录"), QString::number(log.records().size()));
    }

    PhoneApp phone(parsed.options, log, clock, printer);
    StdinReader input(0);
    QObject::connect(&input, &StdinReader::lineRead, &phone, &PhoneApp::handleCommand);
    // Queued because start() can fail at once, before exec() runs, when exit() would have no
    // effect.
    QObject::connect(&phone, &PhoneApp::finished, &app, &QCoreApplication::exit, Qt::QueuedConnection);
    phone.start();
    return QCoreApplication::exec();
}
