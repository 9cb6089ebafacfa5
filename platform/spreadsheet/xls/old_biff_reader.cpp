#include "platform/spreadsheet/xls/old_biff_reader.h"

#include "platform/spreadsheet/cell_text.h"
#include "platform/spreadsheet/xls/biff_cell_values.h"
#include "platform/spreadsheet/xls/biff_records.h"
#include "platform/spreadsheet/xls/xls_errors.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace quorvel::spreadsheet::xls {

namespace {

using biff::isBof;
using biff::kBof2;
using biff::kBof3;
using biff::kBof4;

// Record ids only BIFF2 (cells with three attribute bytes after row and
// column) and BIFF3/BIFF4 have; the ids they share with BIFF5/8 (EOF,
// FILEPASS, CODEPAGE, the BIFF3/4 cells with a 16-bit XF index...) are
// biff:: names.
constexpr quint16 kFormat2 = 0x001E;
constexpr quint16 kXf2 = 0x0043, kXf3 = 0x0243, kXf4 = 0x0443;
constexpr quint16 kInteger2 = 0x0002, kNumber2 = 0x0003, kLabel2 = 0x0004, kBoolErr2 = 0x0005;
constexpr quint16 kString2 = 0x0007;
constexpr quint16 kFormula3 = 0x0206, kFormula4 = 0x0406;

constexpr quint16 kTypeWorksheet = 0x0010;
constexpr quint16 kTypeWorkspace = 0x0100;

// Where a BIFF2 cell's attributes and a BIFF3/4 cell's XF index end.
constexpr int kCell2Header = 7;
constexpr int kCell3Header = 6;

// A sheet of these versions has 256 columns and 16,384 rows.
constexpr int kOldColumns = 256;

bool isCellRecord(quint16 id)
{
    switch (id) {
    case kInteger2:
    case kNumber2:
    case kLabel2:
    case kBoolErr2:
    case biff::kFormula:
    case biff::kNumber:
    case biff::kLabel:
    case biff::kBoolErr:
    case kFormula3:
    case kFormula4:
    case biff::kRk:
        return true;
    default:
        return false;
    }
}

// Excel 2.x-4.0 number the formats in the order of their FORMAT records and
// write the built-in ones too; where a file leaves them out, its indexes
// mean the built-in list, whose dates and times are 12 to 20.
bool isOldBuiltInDate(int index)
{
    return index >= 12 && index <= 20;
}

} // namespace

OldBiffReader::OldBiffReader(const QByteArray& stream, int columns, const ReadLimits& limits)
    : m_stream(stream),
      m_columns(std::min({columns, kOldColumns, limits.maxColumns})),
      m_limits(limits),
      m_records(stream)
{
    setCodepage(m_codepage);
}

bool OldBiffReader::looksLikeOldBiff(const QByteArray& head)
{
    if (head.size() < 8)
        return false;
    const quint16 id = u16At(head.constData());
    const quint16 size = u16At(head.constData() + 2);
    const quint16 type = u16At(head.constData() + 6);
    return (id == kBof2 || id == kBof3 || id == kBof4) && size >= 4 && size <= 16
           && (type == kTypeWorksheet || type == 0x0020 || type == 0x0040 || type == kTypeWorkspace);
}

void OldBiffReader::setCodepage(int codepage)
{
    if (m_decoder && codepage == m_codepage)
        return;
    m_codepage = codepage;
    m_decoder = std::make_unique<CodepageDecoder>(codepage);
}

// The first worksheet substream inside the workspace whose BOF ends at
// `from`: a BIFF4 workspace holds its sheets one after another. Gives the
// position just after that BOF, or kNoWorksheet, kEncrypted, kTruncated.
qsizetype OldBiffReader::findWorksheet(qsizetype from)
{
    m_records.seek(from);
    BiffRecord record;
    int depth = 1;
    while (m_records.next(&record)) {
        if (isBof(record.id)) {
            if (record.size >= 4 && u16At(record.data + 2) == kTypeWorksheet)
                return m_records.position();
            ++depth;
        } else if (record.id == biff::kEof) {
            if (--depth == 0)
                return kNoWorksheet;
        } else if (record.id == biff::kFilePass) {
            return kEncrypted;
        } else if (record.id == biff::kCodePage && record.size >= 2 && depth == 1) {
            // The workspace's code page holds for its sheets unless they name one.
            setCodepage(u16At(record.data));
        }
    }
    return kTruncated;
}

IoResult OldBiffReader::read(const RowSink& sink)
{
    // The stream is the file itself here, the same cap as a stream in a Compound File.
    if (m_stream.size() > m_limits.maxPartBytes)
        return IoResult::failure(errors::overLimit(QStringLiteral("工作表数据太大")));
    BiffRecord bof;
    if (!m_records.next(&bof) || !isBof(bof.id) || bof.size < 4)
        return IoResult::failure(errors::corrupt(QStringLiteral("工作表数据开头无效")));
    qsizetype start = m_records.position();
    if (u16At(bof.data + 2) == kTypeWorkspace) {
        start = findWorksheet(start);
        if (start == kEncrypted)
            return IoResult::failure(errors::passwordProtectedXls());
        if (start == kTruncated)
            return IoResult::failure(errors::corrupt(QStringLiteral("工作簿数据不完整")));
        if (start == kNoWorksheet)
            return IoResult::success(); // a workspace without a worksheet: an empty sheet
    } else if (u16At(bof.data + 2) != kTypeWorksheet) {
        return IoResult::failure(errors::corrupt(QStringLiteral("找不到工作表数据")));
    }

    SheetRowAssembler rows(m_columns, m_limits.maxRows,
                           SheetRowAssembler::cellsInRowOrder(m_stream, start, isCellRecord), sink);
    m_rows = &rows;
    m_records.seek(start);
    return readSheetRecords(m_records, rows, [this](const BiffRecord& record, bool nested) {
        if (record.id == biff::kFilePass)
            return IoResult::failure(errors::passwordProtectedXls());
        if (!nested)
            handle(record);
        return IoResult::success();
    });
}

QString OldBiffReader::text8(const char* data, int size, int lengthBytes) const
{
    if (size < lengthBytes)
        return QString();
    const int declared = lengthBytes == 1 ? quint8(data[0]) : u16At(data);
    const int length = std::min(declared, size - lengthBytes);
    return m_decoder->decode(data + lengthBytes, length);
}

QString OldBiffReader::numberText(double value, int formatIndex) const
{
    const auto code = m_formats.constFind(formatIndex);
    // Index 0 is General, not a date: only the code decides. An empty code
    // leaves the index to the built-in list of these versions, not to the
    // later one (dates 14 to 22) that isDateFormat falls back to.
    const bool date =
        code != m_formats.cend() && !code->isEmpty() ? isDateFormat(0, *code) : isOldBuiltInDate(formatIndex);
    return date ? serialToIsoDate(value, m_date1904) : numberToText(value);
}

int OldBiffReader::xfFormat(const char* data) const
{
    const quint16 xf = u16At(data + 4);
    return xf < m_xfFormats.size() ? m_xfFormats[xf] : 0;
}

void OldBiffReader::put(const char* data, QString text)
{
    m_rows->put(u16At(data), u16At(data + 2), std::move(text));
}

void OldBiffReader::handle(const BiffRecord& r)
{
    // A BIFF2 cell's second attribute byte holds its format index itself.
    const auto format2 = [&r] { return quint8(r.data[5]) & 0x3F; };
    if (isCellRecord(r.id))
        m_stringPending = false;
    switch (r.id) {
    case biff::kCodePage:
        if (r.size >= 2)
            setCodepage(u16At(r.data));
        break;
    case biff::kDateMode:
        if (r.size >= 2)
            m_date1904 = u16At(r.data) != 0;
        break;
    case kFormat2:
    case biff::kFormat: {
        const int at = r.id == biff::kFormat ? 2 : 0;
        if (r.size >= at + 1 && m_formatCount < 0x10000)
            m_formats.insert(m_formatCount, text8(r.data + at, r.size - at, 1));
        ++m_formatCount;
        break;
    }
    case kXf2:
        if (r.size >= 3 && m_xfFormats.size() < 0x10000)
            m_xfFormats.push_back(quint8(r.data[2]) & 0x3F);
        break;
    case kXf3:
    case kXf4:
        if (r.size >= 2 && m_xfFormats.size() < 0x10000)
            m_xfFormats.push_back(quint8(r.data[1]));
        break;
    case kInteger2:
        if (r.size >= kCell2Header + 2)
            put(r.data, numberText(u16At(r.data + kCell2Header), format2()));
        break;
    case kNumber2:
        if (r.size >= kCell2Header + 8)
            put(r.data, numberText(doubleAt(r.data + kCell2Header), format2()));
        break;
    case kLabel2:
        if (r.size >= kCell2Header + 1)
            put(r.data, text8(r.data + kCell2Header, r.size - kCell2Header, 1));
        break;
    case kBoolErr2:
        if (r.size >= kCell2Header + 2)
            put(r.data, boolErrText(quint8(r.data[kCell2Header]), r.data[kCell2Header + 1] != 0));
        break;
    case biff::kFormula:
        if (r.size >= kCell2Header + 8)
            readFormula(r, kCell2Header, format2());
        break;
    case biff::kNumber:
        if (r.size >= kCell3Header + 8)
            put(r.data, numberText(doubleAt(r.data + kCell3Header), xfFormat(r.data)));
        break;
    case biff::kRk:
        if (r.size >= kCell3Header + 4)
            put(r.data, numberText(rkValue(qFromLittleEndian<quint32>(r.data + kCell3Header)), xfFormat(r.data)));
        break;
    case biff::kLabel:
        if (r.size >= kCell3Header + 2)
            put(r.data, text8(r.data + kCell3Header, r.size - kCell3Header, 2));
        break;
    case biff::kBoolErr:
        if (r.size >= kCell3Header + 2)
            put(r.data, boolErrText(quint8(r.data[kCell3Header]), r.data[kCell3Header + 1] != 0));
        break;
    case kFormula3:
    case kFormula4:
        if (r.size >= kCell3Header + 8)
            readFormula(r, kCell3Header, xfFormat(r.data));
        break;
    case kString2:
    case biff::kString:
        if (m_stringPending)
            m_rows->put(m_pendingRow, m_pendingColumn, text8(r.data, r.size, r.id == kString2 ? 1 : 2));
        m_stringPending = false;
        break;
    default:
        break;
    }
}

void OldBiffReader::readFormula(const BiffRecord& r, int resultAt, int formatIndex)
{
    const char* result = r.data + resultAt;
    QString text;
    switch (formulaResult(result, &text)) {
    case FormulaResult::Number:
        put(r.data, numberText(doubleAt(result), formatIndex));
        break;
    case FormulaResult::StringFollows:
        m_stringPending = true;
        m_pendingRow = u16At(r.data);
        m_pendingColumn = u16At(r.data + 2);
        break;
    case FormulaResult::Text:
        put(r.data, std::move(text));
        break;
    }
}

} // namespace quorvel::spreadsheet::xls
