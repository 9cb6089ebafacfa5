/*
 * Turns bytes and numbers into texts and reads a number back from the start of a text. Reading
 * takes three steps: full-width GBK forms are narrowed to ASCII, the longest numeric beginning is
 * cut out, and strtod_l parses only that piece. Cutting first keeps out forms that strtod would
 * accept by itself, such as hex, inf and nan.
 */
#include "platform/text/text_convert.h"

#include "platform/text/text_chars.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace quorvel {

using namespace textchars;

namespace {

// GBK full-width forms that read as their ASCII counterparts.
QByteArray narrowFullWidth(const QByteArray& bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype width = charWidthAt(bytes, i);
        if (width == 2) {
            const unsigned char lead = byteAt(bytes, i);
            const unsigned char trail = byteAt(bytes, i + 1);
            // The trail byte is the ASCII code plus 0x80: A3 B5 gives 0x35, the digit 5.
            if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
                out.append(static_cast<char>(trail - 0x80));
                i += 2;
                continue;
            }
            // A1 A1 becomes an ASCII space, so leadingNumber skips leading full-width spaces as
            // well.
            if (lead == 0xA1 && (trail == 0xA1 || trail == 0xAB || trail == 0xEE || trail == 0xEF)) {
                out.append(trail == 0xA1 ? ' ' : trail == 0xAB ? '~' : '*');
                i += 2;
                continue;
            }
        }
        out.append(bytes.constData() + i, width);
        i += width;
    }
    return out;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

qsizetype skipDigits(const QByteArray& s, qsizetype i)
{
    while (i < s.size() && isDigit(s[i]))
        ++i;
    return i;
}

// The decimal number at the start of `s` after white space, in the form
// strtod reads, with a "d" exponent written as "e"; empty for none.
QByteArray leadingNumber(const QByteArray& s)
{
    qsizetype i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r')))
        ++i;
    const qsizetype begin = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    const qsizetype intEnd = skipDigits(s, i);
    qsizetype end = intEnd;
    bool digits = intEnd > i;
    // Digits on one side of the point are enough: "5." and ".5" are numbers, "-." is not.
    if (end < s.size() && s[end] == '.') {
        const qsizetype fracEnd = skipDigits(s, end + 1);
        digits = digits || fracEnd > end + 1;
        end = fracEnd;
    }
    if (!digits)
        return {};
    QByteArray number = s.mid(begin, end - begin);
    if (end < s.size() && (s[end] == 'e' || s[end] == 'E' || s[end] == 'd' || s[end] == 'D')) {
        qsizetype e = end + 1;
        if (e < s.size() && (s[e] == '+' || s[e] == '-'))
            ++e;
        const qsizetype expEnd = skipDigits(s, e);
        // Without exponent digits the letter is left out: "2d" reads as 2, while "1.5D+2" becomes
        // "1.5e+2", which is 150.
        if (expEnd > e) {
            number += 'e';
            number += s.mid(end + 1, expEnd - end - 1);
        }
    }
    return number;
}

// The application sets the user's locale; numbers here always use a point.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

} // namespace

Text toText(const QByteArray& bytes)
{
    return Text(bytes);
}

Text toText(double number)
{
    char buffer[64];
    // With 13 digits the longest results, such as -1.234567890123e-308 with its 20 characters, fit
    // the buffer, so the error code is not consulted.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 13);
    return Text(QByteArray(buffer, result.ptr - buffer));
}

double toNumber(const Text& text)
{
    const QByteArray number = leadingNumber(narrowFullWidth(text.bytes()));
    if (number.isEmpty())
        return 0.0;
    return strtod_l(number.constData(), nullptr, cLocale());
}

} // namespace quorvel
