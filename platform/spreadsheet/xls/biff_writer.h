#pragma once

#include "platform/spreadsheet/xls/biff_body.h"

#include <QByteArray>
#include <QtEndian>

#include <cstring>

namespace quorvel::spreadsheet::xls {

// A BIFF stream under construction: records appended one after another.
// The few-per-file records come as BiffBody; the cell and string records,
// hundreds of thousands of them, are stored in place through space().
class BiffWriter {
public:
    void reserve(qsizetype bytes) { m_bytes.reserve(bytes); }

    void record(quint16 id, const char* body, qsizetype size)
    {
        char* p = space(4 + size);
        p = head(p, id, quint16(size));
        if (size > 0)
            std::memcpy(p, body, size_t(size));
    }
    void record(quint16 id, const QByteArray& body) { record(id, body.constData(), body.size()); }
    void record(quint16 id, const BiffBody& body) { record(id, body.bytes()); }
    void record(quint16 id, quint16 value)
    {
        char body[2];
        qToLittleEndian(value, body);
        record(id, body, 2);
    }
    void empty(quint16 id) { record(id, nullptr, 0); }
    void patchU16(qsizetype at, quint16 value) { qToLittleEndian(value, m_bytes.data() + at); }
    void patchU32(qsizetype at, quint32 value) { qToLittleEndian(value, m_bytes.data() + at); }

    // `size` more bytes at the end of the stream, for the caller to fill.
    char* space(qsizetype size)
    {
        const qsizetype at = m_bytes.size();
        m_bytes.resize(at + size);
        return m_bytes.data() + at;
    }

    // Little-endian stores at `p`; each returns the position after it.
    static char* u16(char* p, quint16 v)
    {
        qToLittleEndian(v, p);
        return p + 2;
    }
    static char* u32(char* p, quint32 v)
    {
        qToLittleEndian(v, p);
        return p + 4;
    }
    static char* head(char* p, quint16 id, quint16 size) { return u16(u16(p, id), size); }

    qsizetype size() const { return m_bytes.size(); }
    QByteArray& bytes() { return m_bytes; }

private:
    QByteArray m_bytes;
};

} // namespace quorvel::spreadsheet::xls
