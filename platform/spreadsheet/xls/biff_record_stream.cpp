/*
 * Steps through BIFF records, each a 2-byte id, a 2-byte body size and the body. next hands out a
 * pointer into the stream's own bytes and moves on only when it succeeds; peekId changes nothing.
 */
#include "platform/spreadsheet/xls/biff_record_stream.h"

#include <QtEndian>

namespace quorvel::spreadsheet::xls {

bool BiffRecordStream::next(BiffRecord* record)
{
    if (m_pos < 0 || m_pos + 4 > m_stream.size()) {
        // Also reached at the exact end of the stream.
        m_truncated = true;
        return false;
    }
    const char* head = m_stream.constData() + m_pos;
    const int size = qFromLittleEndian<quint16>(head + 2);
    if (m_pos + 4 + size > m_stream.size()) {
        m_truncated = true;
        return false;
    }
    record->id = qFromLittleEndian<quint16>(head);
    record->data = head + 4;
    record->size = size;
    m_pos += 4 + size;
    return true;
}

int BiffRecordStream::peekId() const
{
    if (m_pos < 0 || m_pos + 4 > m_stream.size())
        return -1;
    return qFromLittleEndian<quint16>(m_stream.constData() + m_pos);
}

} // namespace quorvel::spreadsheet::xls
