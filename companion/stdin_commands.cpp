/*
 * Turns one typed line into a StdinCommand and supplies the help text. The parser carries nothing
 * out and expands no escapes, so the text of a send comes back as it was typed.
 */
#include "companion/stdin_commands.h"

namespace quorvel::companion {

StdinCommand parseStdinCommand(const QString& line)
{
    using Kind = StdinCommand::Kind;
    QString text = line;
    // A CRLF line still ends in \r here. trimmed() drops it for the other commands, but send takes
    // its argument from the untrimmed text.
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    const QString trimmed = text.trimmed();
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    const QString word = space < 0 ? trimmed : trimmed.left(space);
    if (word == QLatin1String("send")) {
        // The trimmed line begins with this word, so the first match is the command itself. Just
        // one separator is skipped: "  send  hi " matches at 2, start is 6 and mid(7) gives " hi
        // ". A bare "send" gives an empty text.
        const qsizetype start = text.indexOf(QLatin1String("send")) + 4;
        return {Kind::Send, text.mid(start + 1)};
    }
    // Only send takes an argument, so "stats now" is Unknown and comes back whole.
    if (space >= 0)
        return {Kind::Unknown, trimmed};
    if (word.isEmpty())
        return {Kind::Empty, {}};
    static const struct {
        const char* name;
        Kind kind;
    } kWords[] = {{"help", Kind::Help},
                  {"stats", Kind::Stats},
                  {"resume", Kind::Resume},
                  {"log", Kind::Log},
                  {"quit", Kind::Quit}};
    for (const auto& entry : kWords) {
        if (word == QLatin1String(entry.name))
            return {entry.kind, {}};
    }
    return {Kind::Unknown, word};
}

QString stdinCommandsHelp()
{
    return QStringLiteral(
        "Commands on standard input, one per line:\n"
        "  stats       send a statistics run: 清除数据, the call records after 呼出, 记录发送完\n"
        "  resume      send 恢复\n"
        "  send TEXT   send TEXT as one GBK message; \\r \\n \\t \\0 \\\\ and \\xHH (a raw byte)\n"
        "              are escapes\n"
        "  log         print the call log\n"
        "  quit        close the connection and exit\n"
        "  help        list these commands\n"
        "End of input only stops the reading of commands; the phone keeps running.\n");
}

} // namespace quorvel::companion
