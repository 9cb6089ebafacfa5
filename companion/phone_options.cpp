/*
 * Turns the command line into PhoneOptions, or into an error text or a help request. Parser
 * declares the options; four read functions then check one group of values each and fill in part
 * of the result, returning an empty string when all is well. Values with a default go through the
 * same checks as typed ones, since the parser hands both over as text. Reading stops at the first
 * error, so one problem is reported at a time.
 */
#include "companion/phone_options.h"

#include "companion/stdin_commands.h"

#include <QCommandLineParser>

namespace quorvel::companion {
namespace {

// Keeps the parser and its options together, so that the read functions and the help text work
// from the same declarations. The option members also serve as keys: value() and isSet() look an
// option up by the names it carries.
struct Parser {
    QCommandLineParser cli;
    QCommandLineOption port{QStringLiteral("port"), QStringLiteral("TCP port of the console (default 19730)."),
                            QStringLiteral("PORT"), QStringLiteral("19730")};
    QCommandLineOption bind{QStringLiteral("bind"),
                            QStringLiteral("Local IPv4 address to connect from, so that several phones on one "
                                           "computer count as phones of their own (any 127.x.y.z works)."),
                            QStringLiteral("ADDRESS")};
    QCommandLineOption ring{QStringLiteral("ring"),
                            QStringLiteral("Seconds the phone rings before the call is answered or given up "
                                           "(decimals allowed; default 3)."),
                            QStringLiteral("SECONDS"), QStringLiteral("3")};
    QCommandLineOption call{QStringLiteral("call"),
                            QStringLiteral("Length of an answered call in whole seconds, fixed (45) or random "
                                           "within a range (20-120, the default)."),
                            QStringLiteral("SECONDS|MIN-MAX"), QStringLiteral("20-120")};
    QCommandLineOption unanswered{QStringLiteral("unanswered"),
                                  QStringLiteral("Share of calls that are not connected, 0 to 1, drawn at random "
                                                 "(default 0)."),
                                  QStringLiteral("SHARE"), QStringLiteral("0")};
    QCommandLineOption pattern{QStringLiteral("answer-pattern"),
                               QStringLiteral("Answer (Y) or not (N) in this order, cycled, e.g. YNYY; "
                                              "overrides --unanswered."),
                               QStringLiteral("PATTERN")};
    // No default, so that a run without it can be told from a run with seed 0.
    QCommandLineOption seed{QStringLiteral("seed"),
                            QStringLiteral("Seed for the random call lengths and answers, to repeat a run."),
                            QStringLiteral("N")};
    QCommandLineOption speed{QStringLiteral("speed"),
                             QStringLiteral("Run the phone's clock this many times faster: every wait is divided "
                                            "by it, the call log keeps the simulated seconds (default 1)."),
                             QStringLiteral("FACTOR"), QStringLiteral("1")};
    QCommandLineOption resumeDelay{QStringLiteral("resume-delay"),
                                   QStringLiteral("Seconds between logging a call and sending 恢复 (default 0)."),
                                   QStringLiteral("SECONDS"), QStringLiteral("0")};
    QCommandLineOption noResume{QStringLiteral("no-resume"),
                                QStringLiteral("Never send 恢复 by itself (the stdin command resume still does).")};
    QCommandLineOption spacing{QStringLiteral("spacing"),
                               QStringLiteral("Milliseconds between two messages to the console, so that each "
                                              "arrives as a block of its own (default 300)."),
                               QStringLiteral("MS"), QStringLiteral("300")};
    QCommandLineOption perMessage{
        QStringLiteral("records-per-message"),
        QStringLiteral("Call records in each 呼出 message of a statistics run (default 1)."), QStringLiteral("N"),
        QStringLiteral("1")};
    // No default: 0 is a real choice here and differs from leaving the option out.
    QCommandLineOption statsAfter{
        QStringLiteral("stats-after"),
        QStringLiteral("Send a statistics run once, after N calls (0: as soon as connected)."),
        QStringLiteral("N")};
    // No default, so value() is empty without the option and main() loads no file.
    QCommandLineOption log{QStringLiteral("log"),
                           QStringLiteral("Start with the call records of FILE (UTF-8, one record per line); "
                                          "statistics runs send them before the calls of this run."),
                           QStringLiteral("FILE")};
    QCommandLineOption reconnect{QStringLiteral("reconnect"),
                                 QStringLiteral("Keep trying to connect, every second, when the console cannot be "
                                                "reached or goes away, instead of exiting.")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Show this help and exit.")};

    Parser()
    {
        cli.setApplicationDescription(
            QStringLiteral("Plays the phone companion app for the Quorvel console: connects to it, dials "
                           "each number it is sent (ringing, then a simulated call), keeps a call log, "
                           "sends 恢复 when ready for the next number and sends statistics runs."));
        cli.addPositionalArgument(QStringLiteral("address"),
                                  QStringLiteral("IPv4 address of the console (default 127.0.0.1)."),
                                  QStringLiteral("[address]"));
        cli.addOptions({port, bind, ring, call, unanswered, pattern, seed, speed, resumeDelay, noResume, spacing,
                        perMessage, statsAfter, log, reconnect, help});
    }
};

// The option name comes without dashes. The multi-argument arg() fills all three places in one
// pass, so a %2 in the typed value is not taken for a placeholder.
QString invalid(const QString& option, const QString& value, const QString& want)
{
    return QStringLiteral("invalid value '%1' for --%2: %3").arg(value, option, want);
}

// Accepts 0 to 86400, decimals included, so 2.5 passes. The caller must look at the result before
// using out, which is written even when the text is refused.
bool readSeconds(const QString& text, double& out)
{
    bool ok = false;
    out = text.toDouble(&ok);
    return ok && out >= 0.0 && out <= 86400.0;
}

// Both ends of low to high are allowed. Text with a fraction, such as 2.5, fails the conversion.
bool readCount(const QString& text, int& out, int low, int high)
{
    bool ok = false;
    out = text.toInt(&ok);
    return ok && out >= low && out <= high;
}

// One number means a fixed length: 45 sets both ends to 45. 20-120 sets 20 and 120, 120-20 fails
// the last check, and -5 splits into an empty part and 5, of which the empty one is refused.
bool readCallRange(const QString& text, PhoneOptions& o)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() > 2 || !readCount(parts.front(), o.callMinSeconds, 0, 86400))
        return false;
    o.callMaxSeconds = o.callMinSeconds;
    if (parts.size() == 2 && !readCount(parts.back(), o.callMaxSeconds, 0, 86400))
        return false;
    return o.callMinSeconds <= o.callMaxSeconds;
}

// Reads the seconds for ringing, the call and the resume delay, and the factor that divides them.
// o may be partly filled when an error comes back.
QString readTimes(Parser& p, PhoneOptions& o)
{
    const QString ring = p.cli.value(p.ring);
    if (!readSeconds(ring, o.ringSeconds))
        return invalid(QStringLiteral("ring"), ring, QStringLiteral("seconds from 0 to 86400"));
    const QString call = p.cli.value(p.call);
    if (!readCallRange(call, o))
        return invalid(QStringLiteral("call"), call, QStringLiteral("SECONDS or MIN-MAX"));
    const QString speed = p.cli.value(p.speed);
    bool ok = false;
    o.speed = speed.toDouble(&ok);
    // Zero is refused because the simulator divides by this factor.
    if (!ok || o.speed <= 0.0 || o.speed > 1e6)
        return invalid(QStringLiteral("speed"), speed, QStringLiteral("a factor above 0"));
    const QString delay = p.cli.value(p.resumeDelay);
    if (!readSeconds(delay, o.resumeDelaySeconds))
        return invalid(QStringLiteral("resume-delay"), delay, QStringLiteral("seconds from 0 to 86400"));
    // The option is negative, the field positive: absence means true.
    o.autoResume = !p.cli.isSet(p.noResume);
    return {};
}

// The share is checked even when a pattern is given, although the pattern then decides the
// answers.
QString readAnswers(Parser& p, PhoneOptions& o)
{
    const QString share = p.cli.value(p.unanswered);
    bool ok = false;
    o.unansweredShare = share.toDouble(&ok);
    if (!ok || o.unansweredShare < 0.0 || o.unansweredShare > 1.0)
        return invalid(QStringLiteral("unanswered"), share, QStringLiteral("a share from 0 to 1"));
    if (p.cli.isSet(p.pattern)) {
        // Upper case first, so ynyy is accepted as YNYY; the error message still quotes what was
        // typed.
        o.answerPattern = p.cli.value(p.pattern).toUpper();
        // Counts the letters Y and N and compares with the length: YNXY gives 3 against 4 and is
        // refused. The empty pattern needs its own check, since 0 equals 0.
        const bool good = !o.answerPattern.isEmpty()
                          && o.answerPattern.count(QLatin1Char('Y')) + o.answerPattern.count(QLatin1Char('N'))
                                 == o.answerPattern.size();
        if (!good)
            return invalid(QStringLiteral("answer-pattern"), p.cli.value(p.pattern),
                           QStringLiteral("letters Y and N"));
    }
    if (p.cli.isSet(p.seed)) {
        const QString seed = p.cli.value(p.seed);
        // Negative numbers and those above 32 bits fail the conversion.
        const uint value = seed.toUInt(&ok);
        if (!ok)
            return invalid(QStringLiteral("seed"), seed, QStringLiteral("a number from 0 to 4294967295"));
        o.seed = value;
    }
    return {};
}

// The console address and the bind address keep the values PhoneOptions starts with unless they
// are given.
QString readLink(Parser& p, PhoneOptions& o)
{
    const QStringList positional = p.cli.positionalArguments();
    if (positional.size() > 1)
        return QStringLiteral("only one address may be given");
    // The protocol test matters because setAddress() accepts IPv6 too. front() is reached only
    // when the list has an entry.
    if (!positional.isEmpty()
        && (!o.address.setAddress(positional.front()) || o.address.protocol() != QAbstractSocket::IPv4Protocol))
        return QStringLiteral("'%1' is not an IPv4 address").arg(positional.front());
    const QString port = p.cli.value(p.port);
    // Read as int and range-checked before the cast, which would turn 65536 into 0.
    int value = 0;
    if (!readCount(port, value, 1, 65535))
        return invalid(QStringLiteral("port"), port, QStringLiteral("a port from 1 to 65535"));
    o.port = static_cast<quint16>(value);
    if (p.cli.isSet(p.bind)) {
        const QString bind = p.cli.value(p.bind);
        if (!o.bindAddress.setAddress(bind) || o.bindAddress.protocol() != QAbstractSocket::IPv4Protocol)
            return invalid(QStringLiteral("bind"), bind, QStringLiteral("an IPv4 address"));
    }
    o.reconnect = p.cli.isSet(p.reconnect);
    return {};
}

QString readStats(Parser& p, PhoneOptions& o)
{
    const QString spacing = p.cli.value(p.spacing);
    if (!readCount(spacing, o.spacingMs, 0, 600000))
        return invalid(QStringLiteral("spacing"), spacing, QStringLiteral("milliseconds"));
    const QString per = p.cli.value(p.perMessage);
    if (!readCount(per, o.recordsPerMessage, 1, 1000000))
        return invalid(QStringLiteral("records-per-message"), per, QStringLiteral("a count of 1 or more"));
    if (p.cli.isSet(p.statsAfter)) {
        const QString after = p.cli.value(p.statsAfter);
        int calls = 0;
        if (!readCount(after, calls, 0, 1000000000))
            return invalid(QStringLiteral("stats-after"), after, QStringLiteral("a count of 0 or more"));
        o.statsAfterCalls = calls;
    }
    o.logFile = p.cli.value(p.log);
    return {};
}

} // namespace

// The options are complete only when error is empty and helpRequested is false.
ParsedCommandLine parsePhoneCommandLine(const QStringList& arguments)
{
    Parser p;
    ParsedCommandLine result;
    // parse() leaves the problem in errorText(), where process() would print it and exit by
    // itself.
    if (!p.cli.parse(arguments)) {
        result.error = p.cli.errorText();
        return result;
    }
    // Comes before the values are checked, so --help works beside a bad value.
    if (p.cli.isSet(p.help)) {
        result.helpRequested = true;
        return result;
    }
    // The readers share one signature, so they can run from a list of function pointers. The order
    // settles which error shows first: a bad port is reported before a bad ring time.
    for (auto* step : {&readLink, &readTimes, &readAnswers, &readStats}) {
        result.error = step(p, result.options);
        if (!result.error.isEmpty())
            return result;
    }
    return result;
}

// A fresh Parser is enough: the text comes from the declared options, not from parsed values.
QString phoneHelpText()
{
    Parser p;
    QString text = p.cli.helpText();
    // The usage line would name the path the program was started from.
    text.replace(0, text.indexOf(QLatin1Char('\n')), QStringLiteral("Usage: quorvel-phone [options] [address]"));
    return text + QStringLiteral("\n") + stdinCommandsHelp()
           + QStringLiteral(
               "\nOutput: one line per event on standard output, \"YYYY-MM-DD HH:MM:SS EVENT DETAIL\":\n"
               "  载入记录 COUNT, 已连接 ADDRESS:PORT, 收到号码 NUMBER, 排队 NUMBER, 振铃 NUMBER,\n"
               "  接通 NUMBER, 未接通 NUMBER, 通话记录 RECORD, 发送 TEXT. Problems go to standard\n  error.\n"
               "\nCall records: \"YYYY-MM-DD HH:MM:SS NUMBER,SECONDS\"; 0 seconds when not connected.\n"
               "\nExit status: 0 after quit, 2 for a bad command line or log file, 3 when the\n"
               "console cannot be reached, 4 when the console closes the connection\n"
               "(with --reconnect the program keeps trying instead).\n");
}

} // namespace quorvel::companion
