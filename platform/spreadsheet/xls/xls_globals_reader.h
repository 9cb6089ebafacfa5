#pragma once

#include "platform/spreadsheet/sheet_io.h"
#include "platform/spreadsheet/xls/biff_record_stream.h"
#include "platform/spreadsheet/xls/xls_globals.h"

namespace quorvel::spreadsheet::xls {

// Reads the workbook globals substream at the start of a BIFF5/BIFF8
// stream: version, code page, date system, number formats, cell styles,
// the shared strings and where the first worksheet in tab order begins.
class XlsGlobalsReader {
public:
    XlsGlobalsReader(const QByteArray& stream, const ReadLimits& limits);

    IoResult read(XlsGlobals* globals);

private:
    IoResult readBof();
    IoResult handle(const BiffRecord& record);
    void readFormat(const BiffRecord& record);
    void readBoundSheet(const BiffRecord& record);
    IoResult readSharedStrings(const BiffRecord& record);

    const QByteArray& m_stream;
    ReadLimits m_limits;
    BiffRecordStream m_records;
    XlsGlobals* m_globals = nullptr;
};

} // namespace quorvel::spreadsheet::xls
