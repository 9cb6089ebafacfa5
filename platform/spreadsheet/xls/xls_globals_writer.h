#pragma once

#include "platform/spreadsheet/xls/biff_writer.h"

#include <vector>

namespace quorvel::spreadsheet::xls {

// Writes the workbook globals of a one-sheet BIFF8 workbook with the record
// set Excel 97-2003 itself writes, so that Excel opens the file without
// offering to repair it.
class XlsGlobalsWriter {
public:
    // The cell style every written cell uses: number format 49, "@" (text).
    static constexpr quint16 kTextXf = 16;

    XlsGlobalsWriter(const std::vector<QString>& strings, quint32 references);

    // Appends the globals; returns where the sheet's stream offset must be
    // patched in once the sheet is written.
    qsizetype write(BiffWriter* out);

private:
    void writeHead(BiffWriter* out);
    void writeProtectionAndWindow(BiffWriter* out);
    void writeFonts(BiffWriter* out);
    void writeFormats(BiffWriter* out);
    void writeStyles(BiffWriter* out);

    const std::vector<QString>& m_strings;
    quint32 m_references;
};

} // namespace quorvel::spreadsheet::xls
