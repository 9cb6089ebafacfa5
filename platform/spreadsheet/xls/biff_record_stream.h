#pragma once

#include <QByteArray>

namespace quorvel::spreadsheet::xls {

struct BiffRecord {
    quint16 id = 0;
    const char* data = nullptr;
    int size = 0;
};

// Walks the records of a BIFF stream. A record whose body would run past the
// end of the stream is not handed out; truncated() then says so.
class BiffRecordStream {
public:
    explicit BiffRecordStream(const QByteArray& stream) : m_stream(stream) {}

    void seek(qsizetype offset) { m_pos = offset; }
    qsizetype position() const { return m_pos; }
    bool next(BiffRecord* record);
    bool truncated() const { return m_truncated; }
    // The id of the record that comes next, or -1 at the end.
    int peekId() const;

private:
    const QByteArray& m_stream;
    qsizetype m_pos = 0;
    bool m_truncated = false;
};

} // namespace quorvel::spreadsheet::xls
