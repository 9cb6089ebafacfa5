/*
 * Serialises the string table straight into the output, splitting it over records as they fill up.
 * write() opens the SST record and passes each string to writeString(), which closes the current
 * record and opens a CONTINUE whenever space runs out. m_recordStart marks the open record, so
 * each open() needs its close() before the next record begins. Bucket positions gathered on the
 * way become the EXTSST index at the end; they are only ever added to, so one object serves one
 * write().
 */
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
    // Rounded up so the bucket count stays within the limit: 2000 strings give 2127 / 128 = 16 a
    // bucket, hence 125 buckets.
    return quint16(std::max<size_t>(8, (count + kMaxBuckets - 1) / kMaxBuckets));
}

} // namespace

SstWriter::SstWriter(const std::vector<QString>& strings, quint32 references)
    : m_strings(strings), m_references(references)
{
}

qsizetype SstWriter::sizeBound(const std::vector<QString>& strings)
{
    // Starts with the two counts of the SST record; each string is then taken at its widest, two
    // bytes a character.
    qsizetype bytes = 8;
    for (const QString& s : strings)
        bytes += kStringHeader + 2 * s.size();
    // Each CONTINUE adds a header and a flag byte, and may leave up to a
    // string header's worth unused; EXTSST has 8 bytes a bucket.
    const qsizetype records = bytes / (biff::kMaxRecordData - kStringHeader - 2) + 1;
    return bytes + records * (4 + 1 + kStringHeader + 2) + 4 + 2 + 8 * kMaxBuckets + 8;
}

void SstWriter::open(BiffWriter* out, quint16 id)
{
    m_recordStart = out->size();
    BiffWriter::head(out->space(4), id, 0);
}

void SstWriter::close(BiffWriter* out)
{
    // The length field follows the two-byte id, and used() leaves out the four header bytes.
    out->patchU16(m_recordStart + 2, quint16(used(out)));
}

void SstWriter::writeString(BiffWriter* out, const QString& text, bool startsBucket)
{
    const bool compressed = BiffBody::isCompressible(text);
    const int width = compressed ? 1 : 2;
    // A non-empty string needs room for its header and at least one character, so a record never
    // ends on a bare header.
    const int firstPiece = text.isEmpty() ? 0 : width;
    if (used(out) + kStringHeader + firstPiece > biff::kMaxRecordData) {
        close(out);
        open(out, biff::kContinue);
    }
    // Noted only after a possible record change, so the index points into the record that holds
    // the string's header. The offset counts the record header: the first string is at 4 + 8 = 12.
    if (startsBucket)
        m_buckets.push_back({quint32(out->size()), quint16(out->size() - m_recordStart)});
    char* p = out->space(kStringHeader);
    p = BiffWriter::u16(p, quint16(text.size()));
    *p = char(compressed ? 0 : 1);
    const QChar* chars = text.constData();
    qsizetype done = 0;
    while (done < text.size()) {
        // Rounding down keeps a two-byte character whole: a fresh CONTINUE has 8223 bytes after
        // its flag byte, which hold 4111 such characters.
        const qsizetype room = (biff::kMaxRecordData - used(out)) / width;
        const qsizetype n = std::min(room, text.size() - done);
        p = out->space(n * width);
        if (compressed) {
            for (qsizetype i = 0; i < n; ++i)
                p[i] = char(chars[done + i].unicode());
        } else {
            for (qsizetype i = 0; i < n; ++i)
                qToLittleEndian(quint16(chars[done + i].unicode()), p + 2 * i);
        }
        done += n;
        if (done < text.size()) {
            close(out);
            open(out, biff::kContinue);
            *out->space(1) = char(compressed ? 0 : 1);
        }
    }
}

void SstWriter::write(BiffWriter* out)
{
    open(out, biff::kSst);
    char* p = out->space(8);
    p = BiffWriter::u32(p, m_references);
    BiffWriter::u32(p, quint32(m_strings.size()));
    const quint16 perBucket = stringsPerBucket(m_strings.size());
    m_buckets.reserve(m_strings.size() / perBucket + 1);
    for (size_t i = 0; i < m_strings.size(); ++i)
        writeString(out, m_strings[i], i % perBucket == 0);
    close(out);

    BiffBody extsst;
    extsst.u16(perBucket);
    for (const Bucket& b : m_buckets)
        extsst.u32(b.streamPos).u16(b.recordOffset).u16(0);
    out->record(biff::kExtSst, extsst);
}

} // namespace quorvel::spreadsheet::xls
