#pragma once

#include <QString>

namespace quorvel {

// The number a text begins with, read as a decimal real number (sign,
// digits, decimal point, exponent) after any leading white space; 0 when the
// text does not begin with one. Hex, "inf" and "nan" are not numbers here.
// A magnitude too large for a double gives an infinity of its sign.
double leadingDecimalNumber(const QString& text);

} // namespace quorvel
