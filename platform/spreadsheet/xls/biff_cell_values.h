#pragma once

#include <QString>
#include <QtEndian>

#include <cstring>

namespace quorvel::spreadsheet::xls {

// The cell values that every BIFF version stores alike: little-endian
// integers and IEEE doubles, RK numbers, and the error and truth codes of
// BOOLERR and of a formula's cached result.

inline quint16 u16At(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}

inline double doubleAt(const char* p)
{
    const quint64 bits = qFromLittleEndian<quint64>(p);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// An RK number: a 30-bit integer or the top 30 bits of a double, either of
// them possibly a hundred times the value.
inline double rkValue(quint32 rk)
{
    double value = 0;
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

// Excel's text for an error code; "" for a code it does not define.
inline QString errorText(quint8 code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        return QString();
    }
}

inline QString boolText(quint8 value)
{
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// A BOOLERR cell: its value byte and whether that is an error code.
inline QString boolErrText(quint8 value, bool isError)
{
    return isError ? errorText(value) : boolText(value);
}

enum class FormulaResult { Number, Text, StringFollows };

// A formula's cached result, its 8 bytes at `result`: a double, or, where
// the last two bytes are FFFF, a kind in the first byte: 0 a text in the
// STRING record that follows, 1 a truth value, 2 an error code, 3 an empty
// text. For Text, `text` receives it; a Number is doubleAt(result).
inline FormulaResult formulaResult(const char* result, QString* text)
{
    if (u16At(result + 6) != 0xFFFF)
        return FormulaResult::Number;
    switch (quint8(result[0])) {
    case 0x00:
        return FormulaResult::StringFollows;
    case 0x01:
        *text = boolText(quint8(result[2]));
        break;
    case 0x02:
        *text = errorText(quint8(result[2]));
        break;
    default:
        text->clear();
        break;
    }
    return FormulaResult::Text;
}

} // namespace quorvel::spreadsheet::xls
