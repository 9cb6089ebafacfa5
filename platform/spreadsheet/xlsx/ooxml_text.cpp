#include "platform/spreadsheet/xlsx/ooxml_text.h"

#include <QRegularExpression>

namespace quorvel::spreadsheet::xlsx {

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The code unit of an escape starting at `at` ("_x0041_"), or -1.
int escapeAt(const QString& text, qsizetype at)
{
    if (at + 7 > text.size() || text.at(at + 1) != QLatin1Char('x') || text.at(at + 6) != QLatin1Char('_'))
        return -1;
    int value = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        const int digit = hexValue(text.at(i));
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

QString decodeOoxmlEscapes(const QByteArray& utf8)
{
    QString text = QString::fromUtf8(utf8);
    if (!utf8.contains("_x"))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int unit = text.at(i) == QLatin1Char('_') ? escapeAt(text, i) : -1;
        if (unit < 0) {
            out.append(text.at(i));
            continue;
        }
        out.append(QChar(static_cast<char16_t>(unit)));
        i += 6;
    }
    return out;
}

QString isoDateTimeText(const QString& text)
{
    static const QRegularExpression shape(
        QStringLiteral(R"(^(\d{4}-\d{2}-\d{2})(?:T(\d{2}:\d{2}(?::\d{2})?)(?:\.\d+)?(?:Z|[+-]\d{2}:?\d{2})?)?$)"));
    const QRegularExpressionMatch match = shape.match(text.trimmed());
    if (!match.hasMatch())
        return text;
    QString time = match.captured(2);
    if (time.size() == 5)
        time += QStringLiteral(":00");
    if (time.isEmpty() || time == QStringLiteral("00:00:00"))
        return match.captured(1);
    return match.captured(1) + QLatin1Char(' ') + time;
}

int columnOfReference(const char* reference, int maxColumns)
{
    qint64 column = 0;
    const char* p = reference;
    for (; (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'); ++p) {
        column = column * 26 + ((*p | 0x20) - 'a' + 1);
        if (column > maxColumns)
            return -1;
    }
    return p == reference ? -1 : static_cast<int>(column - 1);
}

qint64 parseCount(const char* text, qint64 max)
{
    if (!text || !*text)
        return -1;
    qint64 value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return -1;
        value = value * 10 + (*p - '0');
        if (value > max)
            return -1;
    }
    return value;
}

} // namespace quorvel::spreadsheet::xlsx
