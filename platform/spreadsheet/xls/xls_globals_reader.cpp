/*
 * Walks the workbook globals from the start of the stream and fills the XlsGlobals that reading a
 * sheet relies on. read() first has readBof() check the version and substream type, then passes
 * record after record to handle() until the EOF. The biff8 flag set by readBof() decides how
 * formats are parsed and whether shared strings are read, so it has to come first. Records too
 * short to use are skipped, while encryption, a damaged string table, an exceeded limit or a
 * missing EOF ends in a failure, with the globals left partly filled.
 */
#include "platform/spreadsheet/xls/xls_globals_reader.h"

#include "platform/spreadsheet/xls/biff_cell_values.h"
#include "platform/spreadsheet/xls/biff_continued_reader.h"
#include "platform/spreadsheet/xls/biff_records.h"
#include "platform/spreadsheet/xls/xls_errors.h"

#include <QtEndian>

#include <algorithm>

namespace quorvel::spreadsheet::xls {

XlsGlobalsReader::XlsGlobalsReader(const QByteArray& stream, const ReadLimits& limits)
    : m_stream(stream), m_limits(limits), m_records(stream)
{
}

IoResult XlsGlobalsReader::read(XlsGlobals* globals)
{
    m_globals = globals;
    if (IoResult bof = readBof(); !bof)
        return bof;
    BiffRecord record;
    while (m_records.next(&record)) {
        if (record.id == biff::kEof)
            return IoResult::success();
        if (IoResult handled = handle(record); !handled)
            return handled;
    }
    return IoResult::failure(errors::corrupt(QStringLiteral("工作簿数据不完整")));
}

IoResult XlsGlobalsReader::readBof()
{
    BiffRecord bof;
    if (!m_records.next(&bof))
        return IoResult::failure(errors::corrupt(QStringLiteral("工作簿数据为空")));
    // An older file may be intact, so it gets its own message instead of being called corrupt.
    if (bof.id == biff::kBof2 || bof.id == biff::kBof3 || bof.id == biff::kBof4)
        return IoResult::failure(errors::tooOld());
    if (bof.id != biff::kBof || bof.size < 4)
        return IoResult::failure(errors::corrupt(QStringLiteral("工作簿数据开头无效")));
    const quint16 version = u16At(bof.data);
    if (version != biff::kBiff8 && version != biff::kBiff5)
        return IoResult::failure(errors::tooOld());
    if (u16At(bof.data + 2) != biff::kBofGlobals)
        return IoResult::failure(errors::corrupt(QStringLiteral("工作簿数据开头无效")));
    m_globals->biff8 = version == biff::kBiff8;
    return IoResult::success();
}

IoResult XlsGlobalsReader::handle(const BiffRecord& record)
{
    switch (record.id) {
    // The records after this one are encrypted, so reading on would yield nonsense.
    case biff::kFilePass:
        return IoResult::failure(errors::passwordProtectedXls());
    case biff::kCodePage:
        if (record.size >= 2)
            m_globals->codepage = u16At(record.data);
        break;
    case biff::kDateMode:
        if (record.size >= 2)
            m_globals->date1904 = u16At(record.data) != 0;
        break;
    case biff::kFormat:
        readFormat(record);
        break;
    case biff::kXf:
        // The position in the vector is the XF index that cells refer to. Cells store it in 16
        // bits, so entries past 65536 could not be reached.
        if (record.size >= 4 && m_globals->xfFormats.size() < 0x10000)
            m_globals->xfFormats.push_back(u16At(record.data + 2));
        break;
    case biff::kBoundSheet:
        readBoundSheet(record);
        break;
    case biff::kSst:
        if (m_globals->biff8)
            return readSharedStrings(record);
        break;
    default:
        break;
    }
    return IoResult::success();
}

void XlsGlobalsReader::readFormat(const BiffRecord& record)
{
    if (record.size < 3)
        return;
    const int id = u16At(record.data);
    QString code;
    if (m_globals->biff8) {
        BiffContinuedReader reader(record, &m_records);
        // The reader starts at the beginning of the record again, so the id already taken above
        // has to be stepped over.
        quint16 skipped = 0;
        bool tooLong = false;
        if (!reader.u16(&skipped) || !reader.unicodeString(&code, m_limits.maxStringBytes, &tooLong))
            return;
    } else {
        // The length byte is capped by what the record holds: a length of 20 in a 10-byte record
        // gives 7 characters.
        const int length = std::min<int>(quint8(record.data[2]), record.size - 3);
        code = QString::fromLatin1(record.data + 3, length);
    }
    m_globals->formats.insert(id, code);
}

void XlsGlobalsReader::readBoundSheet(const BiffRecord& record)
{
    constexpr quint8 kWorksheet = 0x00;
    // The first worksheet wins, and sheets of other types, such as charts, are passed over. Six
    // bytes cover the offset, the visibility and the type.
    if (m_globals->firstSheetOffset >= 0 || record.size < 6 || quint8(record.data[5]) != kWorksheet)
        return;
    m_globals->firstSheetOffset = qFromLittleEndian<quint32>(record.data);
}

IoResult XlsGlobalsReader::readSharedStrings(const BiffRecord& record)
{
    BiffContinuedReader reader(record, &m_records);
    quint32 total = 0, unique = 0;
    // Only the second count drives the loop; the first, the number of references, is read to get
    // past it.
    if (!reader.u32(&total) || !reader.u32(&unique))
        return IoResult::failure(errors::corrupt(QStringLiteral("共享字符串表损坏")));
    if (qint64(unique) > m_limits.maxStrings)
        return IoResult::failure(errors::overLimit(QStringLiteral("共享字符串太多")));
    // A declared count of 1,000,000 in a stream of 30,000 bytes reserves 10,000 entries at most.
    auto& strings = m_globals->sharedStrings;
    // Every string takes at least three bytes, which bounds a hostile count.
    strings.reserve(std::min<size_t>(unique, size_t(m_stream.size() / 3)));
    // A table that ends between two strings before the declared count is accepted as it is; the
    // sheet reader gives an empty text for an index past its end.
    for (quint32 i = 0; i < unique && !reader.atEnd(); ++i) {
        QString text;
        bool tooLong = false;
        if (!reader.unicodeString(&text, m_limits.maxStringBytes, &tooLong))
            return IoResult::failure(tooLong ? errors::overLimit(QStringLiteral("字符串太长"))
                                             : errors::corrupt(QStringLiteral("共享字符串表损坏")));
        strings.push_back(std::move(text));
    }
    return IoResult::success();
}

} // namespace quorvel::spreadsheet::xls
