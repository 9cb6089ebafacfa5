/*
 * Presents a record and the CONTINUE records behind it as one run of bytes. The constructor takes
 * them all off the stream at once, leaving it at the next record of another kind. Numbers are read
 * byte by byte through atEnd, which crosses boundaries unseen, while characters handles boundaries
 * itself. The segments point into the stream's bytes, which must outlive the reader, and a read
 * that fails may already have consumed some of them.
 */
#include "platform/spreadsheet/xls/biff_continued_reader.h"

#include "platform/spreadsheet/xls/biff_records.h"

#include <QtEndian>

#include <algorithm>

namespace quorvel::spreadsheet::xls {

BiffContinuedReader::BiffContinuedReader(const BiffRecord& first, BiffRecordStream* stream)
{
    m_segments.push_back(first);
    BiffRecord next;
    while (stream->peekId() == biff::kContinue && stream->next(&next))
        m_segments.push_back(next);
}

bool BiffContinuedReader::nextSegment()
{
    if (m_index + 1 >= m_segments.size())
        return false;
    ++m_index;
    m_pos = 0;
    return true;
}

bool BiffContinuedReader::atEnd()
{
    // A loop, because a CONTINUE record may be empty and several may follow one another.
    while (available() == 0)
        if (!nextSegment())
            return true;
    return false;
}

bool BiffContinuedReader::u8(quint8* value)
{
    if (atEnd())
        return false;
    *value = quint8(m_segments[m_index].data[m_pos++]);
    return true;
}

bool BiffContinuedReader::u16(quint16* value)
{
    quint8 lo = 0, hi = 0;
    if (!u8(&lo) || !u8(&hi))
        return false;
    *value = quint16(lo | (hi << 8));
    return true;
}

bool BiffContinuedReader::u32(quint32* value)
{
    quint16 lo = 0, hi = 0;
    if (!u16(&lo) || !u16(&hi))
        return false;
    *value = quint32(lo) | (quint32(hi) << 16);
    return true;
}

bool BiffContinuedReader::skip(qint64 count)
{
    while (count > 0) {
        if (atEnd())
            return false;
        const int n = int(std::min<qint64>(count, available()));
        m_pos += n;
        count -= n;
    }
    return true;
}

bool BiffContinuedReader::characters(quint32 count, bool highByte, QString* out)
{
    out->reserve(out->size() + qsizetype(count));
    while (count > 0) {
        // atEnd would cross the boundary silently and the repeated flag byte would be taken for a
        // character, so the move is made here.
        if (available() == 0) {
            quint8 flags = 0;
            if (!nextSegment() || !u8(&flags))
                return false;
            highByte = flags & 0x01;
            continue;
        }
        const char* p = m_segments[m_index].data + m_pos;
        const int width = highByte ? 2 : 1;
        // With 10 two-byte characters to read and 7 bytes left, n is 3; the next round finds 1
        // byte, n is 0 and the read fails.
        const int n = int(std::min<qint64>(count, available() / width));
        if (n == 0)
            return false; // half a character before the boundary
        if (highByte) {
            for (int i = 0; i < n; ++i)
                out->append(QChar(qFromLittleEndian<quint16>(p + 2 * i)));
        } else {
            out->append(QString::fromLatin1(p, n));
        }
        m_pos += n * width;
        count -= quint32(n);
    }
    return true;
}

bool BiffContinuedReader::unicodeString(QString* out, qint64 maxBytes, bool* tooLong)
{
    quint16 length = 0;
    quint8 flags = 0;
    quint16 runs = 0;
    quint32 extended = 0;
    if (!u16(&length) || !u8(&flags))
        return false;
    if ((flags & 0x08) && !u16(&runs))
        return false;
    if ((flags & 0x04) && !u32(&extended))
        return false;
    // Checked before characters reserves memory. `tooLong` is only ever set here, so the caller
    // must start it as false.
    if (qint64(length) * ((flags & 0x01) ? 2 : 1) > maxBytes) {
        *tooLong = true;
        return false;
    }
    // The order is that of the file: text, then 4 bytes for each run, then the phonetic data. The
    // text is appended to `out`.
    return characters(length, flags & 0x01, out) && skip(qint64(runs) * 4) && skip(extended);
}

} // namespace quorvel::spreadsheet::xls
