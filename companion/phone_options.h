#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::companion {

// Everything the command line can set. Phone times are in the phone's own
// seconds; `speed` divides every wait so tests can run a 45 s call in 45 ms
// while the call log still records 45.
struct PhoneOptions {
    QHostAddress address{QHostAddress::LocalHost};
    quint16 port = 19730;
    QHostAddress bindAddress; // null: the system picks the local address
    double ringSeconds = 3.0;
    int callMinSeconds = 20;
    int callMaxSeconds = 120;
    double unansweredShare = 0.0;
    QString answerPattern; // Y and N only; cycled; wins over unansweredShare
    std::optional<quint32> seed;
    double speed = 1.0;
    double resumeDelaySeconds = 0.0;
    bool autoResume = true;
    int spacingMs = 300;
    int recordsPerMessage = 1;
    std::optional<int> statsAfterCalls;
    QString logFile;
    bool reconnect = false;
};

struct ParsedCommandLine {
    PhoneOptions options;
    bool helpRequested = false;
    QString error; // empty when the command line is good
};

// Reads the program's arguments (argv[0] first, as QCoreApplication has them).
ParsedCommandLine parsePhoneCommandLine(const QStringList& arguments);
QString phoneHelpText();

} // namespace quorvel::companion
