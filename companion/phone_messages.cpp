/*
 * Builds the bytes for the console and turns bytes back into readable text. Fixed messages,
 * statistics runs and typed text all pass through the GBK codec; only escapes add bytes directly.
 * displayText() goes the other way, for the output.
 */
#include "companion/phone_messages.h"

#include "platform/text/gbk_codec.h"

namespace quorvel::companion {

QByteArray resumeMessage()
{
    return gbkFromUnicode(QStringLiteral("恢复"));
}

QByteArray clearStatsMessage()
{
    return gbkFromUnicode(QStringLiteral("清除数据"));
}

QByteArray recordsDoneMessage()
{
    return gbkFromUnicode(QStringLiteral("记录发送完"));
}

QList<QByteArray> statsRunMessages(const QStringList& records, int recordsPerMessage)
{
    // At least 1, so the loop below moves on. With 5 records and 2 per message the starts are 0, 2
    // and 4: three record messages, five in all. With no records, just the clear and done messages
    // remain.
    const qsizetype perMessage = qMax(1, recordsPerMessage);
    QList<QByteArray> messages{clearStatsMessage()};
    for (qsizetype first = 0; first < records.size(); first += perMessage) {
        QString text;
        for (qsizetype i = first; i < qMin(records.size(), first + perMessage); ++i)
            text += QStringLiteral("呼出") + records[i];
        messages.append(gbkFromUnicode(text));
    }
    messages.append(recordsDoneMessage());
    return messages;
}

namespace {

std::optional<char> simpleEscape(QChar c)
{
    switch (c.unicode()) {
    case 'r':
        return '\r';
    case 'n':
        return '\n';
    case 't':
        return '\t';
    case '0':
        return '\0';
    case '\\':
        return '\\';
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<QByteArray> sendCommandBytes(const QString& text)
{
    QByteArray bytes;
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\')) {
            plain += text[i];
            continue;
        }
        // Text so far is encoded first, to keep the order and to keep raw bytes out of the codec.
        bytes += gbkFromUnicode(plain);
        plain.clear();
        if (++i >= text.size())
            return std::nullopt;
        // Tests that an escape was found, not its value: \0 yields a zero byte and still counts.
        if (const auto c = simpleEscape(text[i])) {
            bytes += *c;
            continue;
        }
        bool ok = false;
        // For \x0D the two digits give 13; fewer than two characters after the x are refused.
        const uint value = text.mid(i + 1, 2).toUInt(&ok, 16);
        if (text[i] != QLatin1Char('x') || text.mid(i + 1, 2).size() != 2 || !ok)
            return std::nullopt;
        bytes += static_cast<char>(value);
        i += 2;
    }
    return bytes + gbkFromUnicode(plain);
}

// A backslash is doubled, so a real one differs from an escape; a tab shows as \x09.
QString displayText(const QByteArray& message)
{
    QString shown;
    for (const QChar c : unicodeFromGbk(message)) {
        if (c == QLatin1Char('\\'))
            shown += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\r'))
            shown += QStringLiteral("\\r");
        else if (c == QLatin1Char('\n'))
            shown += QStringLiteral("\\n");
        else if (c.category() == QChar::Other_Control)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

} // namespace quorvel::companion
