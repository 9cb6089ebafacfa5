#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel::spreadsheet::xlsx {

// Decodes the _xHHHH_ escapes that OOXML writers use for characters XML
// cannot carry; "_x005F_" is a literal underscore.
QString decodeOoxmlEscapes(const QByteArray& utf8);

// An ISO 8601 date-time of a t="d" cell ("2024-01-05T08:30:00Z") as
// "YYYY-MM-DD", plus " HH:MM:SS" when the time is not midnight. Text that is
// not of that shape comes back unchanged.
QString isoDateTimeText(const QString& text);

// The 0-based column of an A1 reference ("B7" -> 1), or -1 when it names no
// column or one beyond `maxColumns`.
int columnOfReference(const char* reference, int maxColumns);

// A positive decimal number no greater than `max`, or -1.
qint64 parseCount(const char* text, qint64 max);

} // namespace quorvel::spreadsheet::xlsx
