#pragma once

#include "platform/spreadsheet/sheet_io.h"
#include "platform/spreadsheet/xls/biff_record_stream.h"
#include "platform/spreadsheet/xls/codepage_decoder.h"
#include "platform/spreadsheet/xls/sheet_row_assembler.h"
#include "platform/spreadsheet/xls/xls_globals.h"

namespace quorvel::spreadsheet::xls {

// Reads the cells of one worksheet substream as the texts the import sees:
// strings as they are, numbers through numberToText (ISO dates where the
// cell's style has a date format), truth values as "TRUE"/"FALSE", error
// values as Excel names them, formulas as their cached result.
class XlsSheetReader {
public:
    XlsSheetReader(const QByteArray& stream, const XlsGlobals& globals, int columns, const ReadLimits& limits);

    // Hands the rows of the worksheet whose BOF is at `offset` to `sink`,
    // each with the cells of columns 0 .. columns-1, as their blocks
    // complete; later records for a cell replace earlier ones.
    IoResult read(qint64 offset, const RowSink& sink);

private:
    void handle(const BiffRecord& record);
    void put(const char* data, QString text);
    void readMulRk(const BiffRecord& record);
    void readFormula(const BiffRecord& record);
    QString readText(const BiffRecord& record, int offset);
    QString numberText(double value, quint16 xf) const;

    const QByteArray& m_stream;
    const XlsGlobals& m_globals;
    int m_columns;
    ReadLimits m_limits;
    BiffRecordStream m_records;
    CodepageDecoder m_decoder;
    SheetRowAssembler* m_rows = nullptr;
    bool m_stringPending = false;
    quint16 m_pendingRow = 0;
    quint16 m_pendingColumn = 0;
};

} // namespace quorvel::spreadsheet::xls
