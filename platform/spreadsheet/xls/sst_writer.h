#pragma once

#include "platform/spreadsheet/xls/biff_writer.h"

#include <vector>

namespace quorvel::spreadsheet::xls {

// Writes the shared string table: the SST record, the CONTINUE records that
// carry what does not fit in 8,224 bytes, and the EXTSST index into them.
// A string whose characters go on in a CONTINUE record gets its flag byte
// again at the start of that record; a string's header is never split.
// The records are written straight into the stream, each record's length
// filled in when it is closed.
class SstWriter {
public:
    SstWriter(const std::vector<QString>& strings, quint32 references);
    void write(BiffWriter* out);

    // At most how many bytes write() adds for these strings.
    static qsizetype sizeBound(const std::vector<QString>& strings);

private:
    struct Bucket {
        quint32 streamPos;
        quint16 recordOffset;
    };

    void open(BiffWriter* out, quint16 id);
    void close(BiffWriter* out);
    qsizetype used(const BiffWriter* out) const { return out->size() - m_recordStart - 4; }
    void writeString(BiffWriter* out, const QString& text, bool startsBucket);

    const std::vector<QString>& m_strings;
    quint32 m_references;
    qsizetype m_recordStart = 0;
    std::vector<Bucket> m_buckets;
};

} // namespace quorvel::spreadsheet::xls
