#include "console/table/leading_decimal_number.h"

#include <QByteArray>

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace quorvel {
namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAsciiSpace(QChar c)
{
    return c == QLatin1Char(' ') || (c >= QLatin1Char('\t') && c <= QLatin1Char('\r'));
}

qsizetype skipDigits(const QString& text, qsizetype i)
{
    while (i < text.size() && isAsciiDigit(text.at(i)))
        ++i;
    return i;
}

bool isSign(const QString& text, qsizetype i)
{
    return i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'));
}

} // namespace

double leadingDecimalNumber(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && isAsciiSpace(text.at(start)))
        ++start;
    qsizetype i = start;
    if (isSign(text, i))
        ++i;
    const qsizetype intStart = i;
    i = skipDigits(text, i);
    qsizetype digits = i - intStart;
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        const qsizetype fracStart = i + 1;
        const qsizetype fracEnd = skipDigits(text, fracStart);
        digits += fracEnd - fracStart;
        i = fracEnd;
    }
    if (digits == 0)
        return 0.0;
    // An exponent counts only when at least one digit follows its marker.
    if (i < text.size() && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        qsizetype e = i + 1;
        if (isSign(text, e))
            ++e;
        const qsizetype expEnd = skipDigits(text, e);
        if (expEnd > e)
            i = expEnd;
    }
    // strtod on exactly the matched characters, in the C locale so that the
    // decimal point is always '.'; it gives ±HUGE_VAL on overflow and the
    // nearest representable value (possibly 0) on underflow.
    const QByteArray number = text.mid(start, i - start).toLatin1();
    const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    if (!cLocale)
        return number.toDouble();
    const double value = strtod_l(number.constData(), nullptr, cLocale);
    freelocale(cLocale);
    return value;
}

} // namespace quorvel
