#pragma once

#include "platform/spreadsheet/xls/biff_record_stream.h"

#include <QString>

#include <vector>

namespace quorvel::spreadsheet::xls {

// Reads one record together with the CONTINUE records that carry on its data,
// as one sequence of bytes. Where the characters of a string go on in the
// next CONTINUE record, that record starts with the string's flag byte again
// (compressed or two-byte characters may change there); every other field
// simply runs on across the boundary.
class BiffContinuedReader {
public:
    BiffContinuedReader(const BiffRecord& first, BiffRecordStream* stream);

    bool u8(quint8* value);
    bool u16(quint16* value);
    bool u32(quint32* value);
    bool skip(qint64 count);
    bool atEnd();

    // A BIFF8 unicode string with a 16-bit length: its rich-text runs and
    // phonetic data are skipped. `tooLong` is set for a string of more than
    // `maxBytes` bytes, which is then not read.
    bool unicodeString(QString* out, qint64 maxBytes, bool* tooLong);
    // `count` characters, compressed (one byte each) unless `highByte`.
    bool characters(quint32 count, bool highByte, QString* out);

private:
    bool nextSegment();
    int available() const { return m_segments[m_index].size - m_pos; }

    std::vector<BiffRecord> m_segments;
    size_t m_index = 0;
    int m_pos = 0;
};

} // namespace quorvel::spreadsheet::xls
