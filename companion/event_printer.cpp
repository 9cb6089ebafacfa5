/*
 * Formats lines of output and sends them through write(), which encodes them as UTF-8 and flushes
 * the stream after each call.
 */
#include "companion/event_printer.h"

#include "platform/desktop/clock.h"

namespace quorvel::companion {

EventPrinter::EventPrinter(const Clock& clock, std::FILE* out, std::FILE* err)
    : m_clock(clock), m_out(out), m_err(err)
{
}

void EventPrinter::event(const QString& what, const QString& detail)
{
    QString line = m_clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + what;
    // An event without detail ends after its name, with no trailing space.
    if (!detail.isEmpty())
        line += QLatin1Char(' ') + detail;
    write(m_out, line + QLatin1Char('\n'));
}

// Adds no line end: the caller's text must carry its own.
void EventPrinter::plain(const QString& text)
{
    write(m_out, text);
}

void EventPrinter::problem(const QString& text)
{
    write(m_err, QStringLiteral("quorvel-phone: ") + text + QLatin1Char('\n'));
}

void EventPrinter::write(std::FILE* stream, const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace quorvel::companion
