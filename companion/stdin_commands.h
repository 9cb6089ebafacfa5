#pragma once

#include <QString>

namespace quorvel::companion {

struct StdinCommand {
    enum class Kind { Empty, Help, Stats, Resume, Send, Log, Quit, Unknown };
    Kind kind = Kind::Empty;
    QString argument; // the text of send; the word itself for Unknown
};

// One line typed on standard input; surrounding spaces are ignored except in
// the text after "send ", which is kept exactly.
StdinCommand parseStdinCommand(const QString& line);
QString stdinCommandsHelp();

} // namespace quorvel::companion
