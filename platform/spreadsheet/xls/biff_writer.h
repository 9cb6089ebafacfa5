#pragma once

#include "platform/spreadsheet/xls/biff_body.h"

#include <QByteArray>
#include <QtEndian>

namespace quorvel::spreadsheet::xls {

// A BIFF stream under construction: records appended one after another.
class BiffWriter {
public:
    void record(quint16 id, const QByteArray& body)
    {
        char head[4];
        qToLittleEndian(id, head);
        qToLittleEndian(quint16(body.size()), head + 2);
        m_bytes.append(head, 4);
        m_bytes.append(body);
    }
    void record(quint16 id, const BiffBody& body) { record(id, body.bytes()); }
    void record(quint16 id, quint16 value) { record(id, BiffBody().u16(value)); }
    void empty(quint16 id) { record(id, QByteArray()); }
    void patchU32(qsizetype at, quint32 value) { qToLittleEndian(value, m_bytes.data() + at); }

    qsizetype size() const { return m_bytes.size(); }
    QByteArray& bytes() { return m_bytes; }

private:
    QByteArray m_bytes;
};

} // namespace quorvel::spreadsheet::xls
