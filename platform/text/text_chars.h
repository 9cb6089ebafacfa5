#pragma once

#include <QByteArray>

#include <cstring>

// Character-level helpers shared by the text operations' sources; not part
// of the public interface.
namespace quorvel::textchars {

inline unsigned char byteAt(const QByteArray& bytes, qsizetype index)
{
    return static_cast<unsigned char>(bytes.constData()[index]);
}

// A lead byte takes the next byte with it, even when that byte would be
// ASCII; a lead byte at the very end stands alone.
inline qsizetype charWidthAt(const QByteArray& bytes, qsizetype index)
{
    return (byteAt(bytes, index) >= 0x80 && index + 1 < bytes.size()) ? 2 : 1;
}

inline unsigned char foldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 0x20) : c;
}

// Whether `what` stands in `bytes` at 0-based `index` (bounds checked).
inline bool matchesAt(const QByteArray& bytes, qsizetype index, const QByteArray& what, bool ignoreCase)
{
    if (bytes.size() - index < what.size())
        return false;
    const char* here = bytes.constData() + index;
    if (!ignoreCase)
        return std::memcmp(here, what.constData(), static_cast<size_t>(what.size())) == 0;
    for (qsizetype k = 0; k < what.size(); ++k) {
        if (foldAscii(static_cast<unsigned char>(here[k])) != foldAscii(byteAt(what, k)))
            return false;
    }
    return true;
}

// Width of the space character at `index` (ASCII space or A1 A1), 0 for none.
inline qsizetype spaceWidthAt(const QByteArray& bytes, qsizetype index)
{
    const unsigned char c = byteAt(bytes, index);
    if (c == 0x20)
        return 1;
    if (c == 0xA1 && index + 1 < bytes.size() && byteAt(bytes, index + 1) == 0xA1)
        return 2;
    return 0;
}

} // namespace quorvel::textchars
