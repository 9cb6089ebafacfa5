#include "platform/spreadsheet/xls/codepage_decoder.h"

#include <QByteArray>
#include <QList>

#include <cerrno>
#include <iconv.h>
#include <vector>

namespace quorvel::spreadsheet::xls {

namespace {

QList<QByteArray> iconvNames(int codepage)
{
    switch (codepage) {
    case 367:
        return {QByteArrayLiteral("ASCII")};
    case 936:
        return {QByteArrayLiteral("CP936"), QByteArrayLiteral("GBK")};
    case 950:
        return {QByteArrayLiteral("CP950"), QByteArrayLiteral("BIG5")};
    case 10000:
    case 32768:
        return {QByteArrayLiteral("MACINTOSH")};
    case 32769:
        return {QByteArrayLiteral("CP1252")};
    case 1200:
    case 65001:
        return {}; // only BIFF8 uses these, and its strings are Unicode
    default:
        return {QByteArrayLiteral("CP") + QByteArray::number(codepage)};
    }
}

} // namespace

CodepageDecoder::CodepageDecoder(int codepage)
{
    for (const QByteArray& name : iconvNames(codepage)) {
        iconv_t cd = iconv_open("UTF-16LE", name.constData());
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            m_cd = cd;
            return;
        }
    }
}

CodepageDecoder::~CodepageDecoder()
{
    if (m_cd)
        iconv_close(static_cast<iconv_t>(m_cd));
}

QString CodepageDecoder::decode(const char* bytes, qsizetype size) const
{
    if (!m_cd)
        return QString::fromLatin1(bytes, size);
    iconv_t cd = static_cast<iconv_t>(m_cd);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::vector<char> buffer(size_t(size) * 4 + 8);
    char* src = const_cast<char*>(bytes);
    size_t srcLeft = size_t(size);
    char* dst = buffer.data();
    size_t dstLeft = buffer.size();
    QString out;
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1))
            break;
        // An invalid or cut-off byte becomes U+FFFD and decoding goes on after it.
        if (errno == E2BIG)
            break;
        // The letter held back before the bad byte comes first.
        iconv(cd, nullptr, nullptr, &dst, &dstLeft);
        ++src;
        --srcLeft;
        if (dstLeft >= 2) {
            *dst++ = char(0xFD);
            *dst++ = char(0xFF);
            dstLeft -= 2;
        }
    }
    // Converters for scripts with combining marks (CP1255, CP1258) hold back
    // the last letter in case a mark follows; flushing writes it out.
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    const size_t produced = buffer.size() - dstLeft;
    out = QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer.data()), qsizetype(produced / 2));
    return out;
}

} // namespace quorvel::spreadsheet::xls
