#pragma once

#include "platform/spreadsheet/xls/biff_writer.h"

#include <vector>

namespace quorvel::spreadsheet::xls {

// Writes the shared string table: the SST record, the CONTINUE records that
// carry what does not fit in 8,224 bytes, and the EXTSST index into them.
// A string whose characters go on in a CONTINUE record gets its flag byte
// again at the start of that record; a string's header is never split.
class SstWriter {
public:
    SstWriter(const std::vector<QString>& strings, quint32 references);
    void write(BiffWriter* out);

private:
    struct Bucket {
        quint32 streamPos;
        quint16 recordOffset;
    };

    void flush(BiffWriter* out);
    void writeString(BiffWriter* out, const QString& text, bool startsBucket);

    const std::vector<QString>& m_strings;
    quint32 m_references;
    BiffBody m_current;
    bool m_first = true;
    std::vector<Bucket> m_buckets;
};

} // namespace quorvel::spreadsheet::xls
