/*
 * Turns numeric cell values into text, either as plain numbers or as ISO-style dates and times.
 * isDateFormat tells from a cell's number format whether its value is a date; serialToIsoDate
 * converts such a value and falls back to numberToText when it lies outside the calendar. Serials
 * of the 1904 system are shifted onto the 1900 system, so both share one day conversion.
 */
#include "platform/spreadsheet/cell_text.h"

#include <charconv>
#include <cmath>

namespace quorvel::spreadsheet {

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr qint64 kLastSerial1900 = 2958465; // 9999-12-31
constexpr qint64 kDaysFrom1904 = 1462;      // 1904-01-01 as a 1900-system serial

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civilFromDays(qint64 z, int& year, int& month, int& day)
{
    // Moves the origin to 0000-03-01, so a leap day is the last day of its year. For z = 0 this
    // gives era 4, yoe 369, doy 306 and mp 10, hence 1970-01-01.
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

QString twoDigits(qint64 n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

QString isoDay(int year, int month, int day)
{
    return QStringLiteral("%1-%2-%3")
        .arg(QString::number(year).rightJustified(4, QLatin1Char('0')), twoDigits(month), twoDigits(day));
}

QString clockText(qint64 seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(twoDigits(seconds / 3600), twoDigits(seconds / 60 % 60), twoDigits(seconds % 60));
}

// The calendar day of a whole 1900-system serial, with Excel's fictitious
// 1900-02-29 at serial 60 (serials before it count from 1899-12-31).
QString dayOf1900Serial(qint64 days)
{
    if (days == 60)
        return QStringLiteral("1900-02-29");
    constexpr qint64 kSerialOf1970 = 25569; // 1970-01-01
    // Serial 1 gives -25567, which is 1900-01-01; serial 61 needs no extra day and gives
    // 1900-03-01.
    const qint64 sinceEpoch = days - kSerialOf1970 + (days < 60 ? 1 : 0);
    int year = 0, month = 0, day = 0;
    civilFromDays(sinceEpoch, year, month, day);
    return isoDay(year, month, day);
}

bool isDateLetter(QChar c)
{
    switch (c.toLower().unicode()) {
    case 'y':
    case 'm':
    case 'd':
    case 'h':
    case 's':
        return true;
    default:
        return false;
    }
}

bool isBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

} // namespace

QString numberToText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    if (value == 0.0)
        return QStringLiteral("0"); // also -0
    char buffer[64];
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    return text.toUpper();
}

QString serialToIsoDate(double serial, bool date1904)
{
    const qint64 lastSerial = date1904 ? kLastSerial1900 - kDaysFrom1904 : kLastSerial1900;
    if (!std::isfinite(serial) || serial < 0 || serial >= static_cast<double>(lastSerial + 1))
        return numberToText(serial);
    // Rounding to seconds before splitting lets the carry reach the day: 1.999999 becomes 172800
    // s, so 1900-01-02 and not 23:59:60.
    const qint64 totalSeconds = std::llround(serial * kSecondsPerDay);
    qint64 days = totalSeconds / static_cast<qint64>(kSecondsPerDay);
    const qint64 seconds = totalSeconds % static_cast<qint64>(kSecondsPerDay);
    // The rounding above can carry past the last day, as with 2958465.999999, so the range is
    // checked again.
    if (days > lastSerial)
        return numberToText(serial);
    // Day 0 has no date in the 1900 system: 0.5 gives just 12:00:00. In the 1904 system it is
    // 1904-01-01.
    if (!date1904 && days == 0)
        return clockText(seconds);
    if (date1904)
        days += kDaysFrom1904;
    const QString day = dayOf1900Serial(days);
    return seconds == 0 ? day : day + QLatin1Char(' ') + clockText(seconds);
}

bool isDateFormat(int numFmtId, const QString& formatCode)
{
    // The id counts only when there is no format code.
    if (formatCode.isEmpty())
        return isBuiltInDateFormat(numFmtId);
    bool quoted = false;
    for (qsizetype i = 0; i < formatCode.size(); ++i) {
        const QChar c = formatCode.at(i);
        if (quoted) {
            // Quoted text is literal, so the letters in 0 "days" do not make a date.
            quoted = c != QLatin1Char('"');
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            // The character after any of these three is not a format letter, so it is skipped.
            ++i;
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = formatCode.indexOf(QLatin1Char(']'), i);
            if (close < 0)
                return false;
            // Elapsed time ([h], [mm], [ss]) is a time; colours and locales are not.
            const QString inside = formatCode.mid(i + 1, close - i - 1);
            // The length test keeps out names such as [Magenta], which begins with a date letter.
            if (!inside.isEmpty() && isDateLetter(inside.at(0)) && inside.size() <= 3)
                return true;
            i = close;
        } else if (isDateLetter(c)) {
            return true;
        }
    }
    return false;
}

} // namespace quorvel::spreadsheet
