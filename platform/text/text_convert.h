#pragma once

#include "platform/text/text.h"

#include <concepts>

namespace quorvel {

// The bytes up to the first zero byte, as a text.
Text toText(const QByteArray& bytes);

// Plain signed decimal, no leading zeros, no digit grouping.
template <std::integral T>
requires(!std::same_as<T, bool>) Text toText(T number)
{
    if constexpr (std::signed_integral<T>)
        return Text(QByteArray::number(static_cast<qlonglong>(number)));
    else
        return Text(QByteArray::number(static_cast<qulonglong>(number)));
}

// As printf's "%.13g" in the C locale: up to 13 significant digits, no
// trailing zeros, whole numbers as plain digits.
Text toText(double number);

// The number a text begins with. Full-width digits, signs and point count
// as their ASCII forms; leading white space is skipped; the longest
// beginning made of a sign, digits with an optional point and fraction and
// an optional exponent (e, E, d or D, optional sign, digits) is read; 0 when
// the text does not begin with a number. Out-of-range values give +-inf or 0.
double toNumber(const Text& text);

} // namespace quorvel
