#include "platform/spreadsheet/xls/sst_writer.h"

#include "platform/spreadsheet/xls/biff_records.h"

#include <algorithm>

namespace quorvel::spreadsheet::xls {

namespace {

constexpr int kStringHeader = 3; // character count and flag byte
constexpr int kMaxBuckets = 128;

// Excel puts eight strings in a bucket and needs at most 128 buckets.
quint16 stringsPerBucket(size_t count)
{
    return quint16(std::max<size_t>(8, (count + kMaxBuckets - 1) / kMaxBuckets));
}

} // namespace

SstWriter::SstWriter(const std::vector<QString>& strings, quint32 references)
    : m_strings(strings), m_references(references)
{
}

void SstWriter::flush(BiffWriter* out)
{
    out->record(m_first ? biff::kSst : biff::kContinue, m_current);
    m_first = false;
    m_current = BiffBody();
}

void SstWriter::writeString(BiffWriter* out, const QString& text, bool startsBucket)
{
    const bool compressed = BiffBody::isCompressible(text);
    const int width = compressed ? 1 : 2;
    const int firstPiece = text.isEmpty() ? 0 : width;
    if (m_current.size() + kStringHeader + firstPiece > biff::kMaxRecordData)
        flush(out);
    if (startsBucket) {
        const qsizetype offset = m_current.size() + 4;
        m_buckets.push_back({quint32(out->size() + offset), quint16(offset)});
    }
    m_current.u16(quint16(text.size())).u8(compressed ? 0 : 1);
    qsizetype done = 0;
    while (done < text.size()) {
        const qsizetype room = (biff::kMaxRecordData - m_current.size()) / width;
        const qsizetype n = std::min(room, text.size() - done);
        m_current.chars(text.mid(done, n), compressed);
        done += n;
        if (done < text.size()) {
            flush(out);
            m_current.u8(compressed ? 0 : 1);
        }
    }
}

void SstWriter::write(BiffWriter* out)
{
    m_current.u32(m_references).u32(quint32(m_strings.size()));
    const quint16 perBucket = stringsPerBucket(m_strings.size());
    for (size_t i = 0; i < m_strings.size(); ++i)
        writeString(out, m_strings[i], i % perBucket == 0);
    flush(out);

    BiffBody extsst;
    extsst.u16(perBucket);
    for (const Bucket& b : m_buckets)
        extsst.u32(b.streamPos).u16(b.recordOffset).u16(0);
    out->record(biff::kExtSst, extsst);
}

} // namespace quorvel::spreadsheet::xls
