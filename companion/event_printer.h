#pragma once

#include <QString>

#include <cstdio>

namespace quorvel {
class Clock;
}

namespace quorvel::companion {

// The program's output: one line per event, "YYYY-MM-DD HH:MM:SS EVENT
// DETAIL" on one stream, problems on another, each line flushed at once so
// that a reader on a pipe sees it when it happens.
class EventPrinter {
public:
    EventPrinter(const Clock& clock, std::FILE* out, std::FILE* err);

    void event(const QString& what, const QString& detail = {});
    void plain(const QString& text);
    void problem(const QString& text);

private:
    static void write(std::FILE* stream, const QString& line);

    const Clock& m_clock;
    std::FILE* m_out;
    std::FILE* m_err;
};

} // namespace quorvel::companion
