#pragma once

#include <QString>

namespace quorvel::spreadsheet {

// The text Excel hands out for a number cell through its variant-to-text
// conversion: 15 significant digits, no trailing zeros, exponent form
// ("1E+20", "1.5E-07") beyond 15 integer digits or below 0.0001.
// "-0" reads "0"; a value that is not finite reads "#NUM!".
QString numberToText(double value);

// A date serial as an ISO text: "YYYY-MM-DD", with " HH:MM:SS" appended when
// the serial holds a time of day (rounded to the second). In the 1900 date
// system a serial below 1 is a time only ("HH:MM:SS"), serial 60 is Excel's
// own 1900-02-29, and serials 1 to 59 keep Excel's day numbering. A serial
// outside 1900-01-01 (1904-01-01) to 9999-12-31 gives numberToText(serial).
QString serialToIsoDate(double serial, bool date1904);

// Whether a cell style's number format shows a date or time. A non-empty
// format code decides on its own: it is a date format when it holds one of
// the letters y m d h s (any case) outside quoted texts, [brackets] and
// characters escaped by \ _ or *. An empty code means the built-in format
// `numFmtId`: 14-22, 45-47 and the East Asian date formats 27-36, 50-58.
bool isDateFormat(int numFmtId, const QString& formatCode);

} // namespace quorvel::spreadsheet
