#include "platform/spreadsheet/xls/xls_globals_writer.h"

#include "platform/spreadsheet/xls/biff_records.h"
#include "platform/spreadsheet/xls/sst_writer.h"

namespace quorvel::spreadsheet::xls {

namespace {

constexpr quint16 kUnicodeCodepage = 1200;

// One cell style. Style XFs inherit from nothing (parent 0xFFF); cell XFs
// from the Normal style, and say which of its attributes they replace.
BiffBody xf(quint16 font, quint16 format, bool style, quint8 usedAttributes)
{
    return BiffBody()
        .u16(font)
        .u16(format)
        .u16(style ? 0xFFF5 : 0x0001) // locked; style flag and parent
        .u8(0x20)                     // bottom-aligned
        .u8(0)
        .u8(0)
        .u8(usedAttributes)
        .u32(0)
        .u32(0)
        .u16(0x20C0); // pattern colours: system foreground and background
}

} // namespace

XlsGlobalsWriter::XlsGlobalsWriter(const std::vector<QString>& strings, quint32 references)
    : m_strings(strings), m_references(references)
{
}

qsizetype XlsGlobalsWriter::write(BiffWriter* out)
{
    writeHead(out);
    writeProtectionAndWindow(out);
    writeFonts(out);
    writeFormats(out);
    writeStyles(out);
    out->record(biff::kUsesElfs, 1);

    const qsizetype sheetOffsetAt = out->size() + 4;
    out->record(biff::kBoundSheet, BiffBody().u32(0).u8(0).u8(0).shortString(QStringLiteral("Sheet1")));
    out->record(biff::kCountry, BiffBody().u16(1).u16(86));
    SstWriter(m_strings, m_references).write(out);
    out->empty(biff::kEof);
    return sheetOffsetAt;
}

void XlsGlobalsWriter::writeHead(BiffWriter* out)
{
    out->record(biff::kBof, BiffBody::bof(biff::kBofGlobals));
    out->record(biff::kInterfaceHdr, kUnicodeCodepage);
    out->record(biff::kMms, 0);
    out->empty(biff::kInterfaceEnd);
    out->record(biff::kWriteAccess, BiffBody().string(QStringLiteral("Quorvel")).pad(112, ' '));
    out->record(biff::kCodePage, kUnicodeCodepage);
    out->record(biff::kDsf, 0);
    out->record(biff::kTabId, 1);
    out->record(biff::kFnGroupCount, 14);
}

void XlsGlobalsWriter::writeProtectionAndWindow(BiffWriter* out)
{
    out->record(biff::kWindowProtect, 0);
    out->record(biff::kProtect, 0);
    out->record(biff::kPassword, 0);
    out->record(biff::kProt4Rev, 0);
    out->record(biff::kProt4RevPass, 0);
    out->record(biff::kBackup, 0);
    out->record(biff::kHideObj, 0);
    out->record(
        biff::kWindow1,
        BiffBody().u16(0x01E0).u16(0x005A).u16(0x3FCF).u16(0x2A4E).u16(0x0038).u16(0).u16(0).u16(1).u16(0x0258));
    out->record(biff::kDateMode, 0);
    out->record(biff::kPrecision, 1);
    out->record(biff::kRefreshAll, 0);
    out->record(biff::kBookBool, 0);
}

void XlsGlobalsWriter::writeFonts(BiffWriter* out)
{
    // Font index 4 does not exist in BIFF, so five records give fonts 0-3 and 5.
    for (int i = 0; i < 5; ++i)
        out->record(biff::kFont, BiffBody()
                                     .u16(200) // 10 points, in twips
                                     .u16(0)
                                     .u16(0x7FFF) // the window text colour
                                     .u16(400)    // normal weight
                                     .u16(0)
                                     .u8(0)
                                     .u8(0)
                                     .u8(0)
                                     .u8(0)
                                     .shortString(QStringLiteral("Arial")));
}

void XlsGlobalsWriter::writeFormats(BiffWriter* out)
{
    // The currency and accounting formats depend on the locale, so Excel
    // always spells them out; the text format "@" (49) is built in.
    const std::pair<quint16, QString> formats[] = {
        {5, QStringLiteral("\"$\"#,##0_);\\(\"$\"#,##0\\)")},
        {6, QStringLiteral("\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)")},
        {7, QStringLiteral("\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)")},
        {8, QStringLiteral("\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)")},
        {42, QStringLiteral("_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)")},
        {41, QStringLiteral("_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)")},
        {44, QStringLiteral("_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)")},
        {43, QStringLiteral("_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)")},
    };
    for (const auto& [id, code] : formats)
        out->record(biff::kFormat, BiffBody().u16(id).string(code));
}

void XlsGlobalsWriter::writeStyles(BiffWriter* out)
{
    // The sixteen XFs Excel requires: fifteen style XFs, the first of them
    // the Normal style, and the default cell XF 15. Then the text cell XF.
    constexpr quint8 kAllButNumber = 0xF4;
    out->record(biff::kXf, xf(0, 0, true, 0));
    for (quint16 i = 1; i < 15; ++i)
        out->record(biff::kXf, xf(i <= 2 ? 1 : i <= 4 ? 2 : 0, 0, true, kAllButNumber));
    out->record(biff::kXf, xf(0, 0, false, 0));
    constexpr quint8 kNumberFormat = 0x04;
    out->record(biff::kXf, xf(0, 49, false, kNumberFormat));
    static_assert(kTextXf == 16);
    out->record(biff::kStyle, BiffBody().u16(0x8000).u8(0).u8(0xFF)); // built-in Normal on XF 0
}

} // namespace quorvel::spreadsheet::xls
