/*
 * Converts between Unicode strings and GBK bytes by running the whole input through an iconv
 * descriptor opened for that call. Both directions share one loop, which converts as far as it
 * can, puts in a replacement where iconv stops, and carries on behind it. They differ in the unit
 * that is skipped: four bytes of UTF-32 when encoding, one byte of GBK when decoding.
 */
#include "platform/text/gbk_codec.h"

#include <QList>

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <vector>

namespace quorvel {
namespace {

class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts `in`; on an unconvertible or invalid input sequence of
    // `skip` bytes it appends `replacement` and goes on after it.
    QByteArray convert(const QByteArray& in, size_t skip, const QByteArray& replacement) const
    {
        QByteArray out;
        if (!valid() || in.isEmpty())
            return out;
        std::vector<char> buffer(static_cast<size_t>(in.size()) * 4 + 16);
        char* src = const_cast<char*>(in.constData());
        size_t srcLeft = static_cast<size_t>(in.size());
        while (srcLeft > 0) {
            char* dst = buffer.data();
            size_t dstLeft = buffer.size();
            const size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer.data(), static_cast<qsizetype>(buffer.size() - dstLeft));
            if (rc != static_cast<size_t>(-1))
                break;
            // A full buffer is no error: `out` has the bytes already and src stands behind them,
            // so the next round reuses the buffer.
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: replace the offending unit and resync.
            const size_t n = std::min(skip, srcLeft);
            src += n;
            srcLeft -= n;
            out.append(replacement);
            // Puts the descriptor back into its initial state after the skipped bytes.
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t m_cd;
};

} // namespace

QByteArray gbkFromUnicode(const QString& text)
{
    // UTF-32 input makes one unconvertible character exactly four bytes.
    const Iconv cd("GBK", "UTF-32LE");
    QByteArray utf32;
    const QList<uint> ucs4 = text.toUcs4();
    utf32.resize(ucs4.size() * 4);
    for (qsizetype i = 0; i < ucs4.size(); ++i) {
        const uint c = ucs4[i];
        // Lowest byte first, whatever the host's byte order: U+4E2D becomes 2D 4E 00 00.
        utf32[i * 4] = static_cast<char>(c & 0xFF);
        utf32[i * 4 + 1] = static_cast<char>((c >> 8) & 0xFF);
        utf32[i * 4 + 2] = static_cast<char>((c >> 16) & 0xFF);
        utf32[i * 4 + 3] = static_cast<char>((c >> 24) & 0xFF);
    }
    return cd.convert(utf32, 4, QByteArrayLiteral("?"));
}

QString unicodeFromGbk(const QByteArray& bytes)
{
    // Skipping a single byte lets the byte after a bad lead byte be tried as a character start.
    const Iconv cd("UTF-8", "GBK");
    return QString::fromUtf8(cd.convert(bytes, 1, QByteArrayLiteral("\xEF\xBF\xBD")));
}

} // namespace quorvel
