#pragma once

#include "platform/spreadsheet/sheet_io.h"
#include "platform/spreadsheet/xls/biff_record_stream.h"
#include "platform/spreadsheet/xls/codepage_decoder.h"
#include "platform/spreadsheet/xls/sheet_row_assembler.h"

#include <QHash>

#include <memory>
#include <vector>

namespace quorvel::spreadsheet::xls {

// Reads the worksheets of Excel 2.x, 3.0 and 4.0 (BIFF2, BIFF3, BIFF4): a
// bare record stream, no Compound File around it, each sheet carrying its
// own code page, number formats and cell styles. A BIFF4 workbook (a
// workspace holding several sheets) gives its first worksheet. Cells read
// as in the later formats: strings as they are, numbers through
// numberToText or as ISO dates, truth values, error names, formulas as
// their cached result.
class OldBiffReader {
public:
    OldBiffReader(const QByteArray& stream, int columns, const ReadLimits& limits);

    IoResult read(const RowSink& sink);

    // Whether `head` opens such a stream. Only its first 8 bytes are read, so
    // the whole file or stream can be passed; shorter than 8 is never one.
    static bool looksLikeOldBiff(const QByteArray& head);

private:
    static constexpr qsizetype kNoWorksheet = -1, kEncrypted = -2, kTruncated = -3;

    qsizetype findWorksheet(qsizetype from);
    void handle(const BiffRecord& record);
    void readFormula(const BiffRecord& record, int resultAt, int formatIndex);
    void put(const char* data, QString text);
    QString text8(const char* data, int size, int lengthBytes) const;
    QString numberText(double value, int formatIndex) const;
    int xfFormat(const char* data) const;
    void setCodepage(int codepage);

    const QByteArray& m_stream;
    int m_columns;
    ReadLimits m_limits;
    BiffRecordStream m_records;
    std::unique_ptr<CodepageDecoder> m_decoder;
    SheetRowAssembler* m_rows = nullptr;
    int m_codepage = 1252;
    bool m_date1904 = false;
    QHash<int, QString> m_formats; // FORMAT records, numbered in the order they come
    int m_formatCount = 0;
    std::vector<quint8> m_xfFormats; // XF index -> format index
    bool m_stringPending = false;
    quint16 m_pendingRow = 0;
    quint16 m_pendingColumn = 0;
};

} // namespace quorvel::spreadsheet::xls
