/*
 * Names the record ids and BOF field values of BIFF as compile-time constants, so that code can
 * compare and write them without bare numbers. The ids run in rising order up to kBof, with the
 * older BOF ids after them. isBof joins the four BOF ids into one test, for code that must notice
 * a substream opening whatever the version.
 */
#pragma once

#include <QtGlobal>

// Record identifiers of the BIFF5/BIFF8 formats used here.
namespace quorvel::spreadsheet::xls::biff {

// The cell's cached result lies in the record; formulaResult decodes its 8 bytes and tells when
// the text is in a kString record instead.
inline constexpr quint16 kFormula = 0x0006;
inline constexpr quint16 kEof = 0x000A;
inline constexpr quint16 kCalcCount = 0x000C;
inline constexpr quint16 kCalcMode = 0x000D;
inline constexpr quint16 kPrecision = 0x000E;
inline constexpr quint16 kRefMode = 0x000F;
inline constexpr quint16 kDelta = 0x0010;
inline constexpr quint16 kIteration = 0x0011;
inline constexpr quint16 kProtect = 0x0012;
inline constexpr quint16 kPassword = 0x0013;
inline constexpr quint16 kHeader = 0x0014;
inline constexpr quint16 kFooter = 0x0015;
inline constexpr quint16 kWindowProtect = 0x0019;
// Tells whether date serials count from 1900 or 1904, which serialToIsoDate has to be told.
inline constexpr quint16 kDateMode = 0x0022;
inline constexpr quint16 kPrintHeaders = 0x002A;
inline constexpr quint16 kPrintGridlines = 0x002B;
// Marks an encrypted workbook: the record bodies after it cannot be read as they stand.
inline constexpr quint16 kFilePass = 0x002F;
inline constexpr quint16 kFont = 0x0031;
// Carries on the data of the record before it; BiffContinuedReader joins the two.
inline constexpr quint16 kContinue = 0x003C;
inline constexpr quint16 kWindow1 = 0x003D;
inline constexpr quint16 kBackup = 0x0040;
inline constexpr quint16 kCodePage = 0x0042;
inline constexpr quint16 kDefColWidth = 0x0055;
inline constexpr quint16 kWriteAccess = 0x005C;
inline constexpr quint16 kSaveRecalc = 0x005F;
inline constexpr quint16 kGuts = 0x0080;
inline constexpr quint16 kWsBool = 0x0081;
inline constexpr quint16 kGridSet = 0x0082;
inline constexpr quint16 kHCenter = 0x0083;
inline constexpr quint16 kVCenter = 0x0084;
// One for each sheet, holding its name and the stream offset of its BOF.
inline constexpr quint16 kBoundSheet = 0x0085;
inline constexpr quint16 kCountry = 0x008C;
inline constexpr quint16 kHideObj = 0x008D;
inline constexpr quint16 kFnGroupCount = 0x009C;
inline constexpr quint16 kSetup = 0x00A1;
// Several RK cells of one row in one record, each value in the form rkValue decodes.
inline constexpr quint16 kMulRk = 0x00BD;
inline constexpr quint16 kMulBlank = 0x00BE;
inline constexpr quint16 kMms = 0x00C1;
inline constexpr quint16 kRString = 0x00D6;
inline constexpr quint16 kDbCell = 0x00D7;
inline constexpr quint16 kBookBool = 0x00DA;
// A cell names its XF by index, and the XF names the number format, so telling dates from numbers
// goes through both.
inline constexpr quint16 kXf = 0x00E0;
inline constexpr quint16 kInterfaceHdr = 0x00E1;
inline constexpr quint16 kInterfaceEnd = 0x00E2;
// The shared string table. A kLabelSst cell holds only an index into it.
inline constexpr quint16 kSst = 0x00FC;
inline constexpr quint16 kLabelSst = 0x00FD;
inline constexpr quint16 kExtSst = 0x00FF;
inline constexpr quint16 kTabId = 0x013D;
inline constexpr quint16 kUsesElfs = 0x0160;
inline constexpr quint16 kDsf = 0x0161;
inline constexpr quint16 kProt4Rev = 0x01AF;
inline constexpr quint16 kRefreshAll = 0x01B7;
inline constexpr quint16 kProt4RevPass = 0x01BC;
inline constexpr quint16 kDimensions = 0x0200;
inline constexpr quint16 kBlank = 0x0201;
inline constexpr quint16 kNumber = 0x0203;
inline constexpr quint16 kLabel = 0x0204;
inline constexpr quint16 kBoolErr = 0x0205;
inline constexpr quint16 kString = 0x0207;
inline constexpr quint16 kRow = 0x0208;
inline constexpr quint16 kIndex = 0x020B;
inline constexpr quint16 kDefaultRowHeight = 0x0225;
inline constexpr quint16 kWindow2 = 0x023E;
inline constexpr quint16 kRk = 0x027E;
inline constexpr quint16 kStyle = 0x0293;
inline constexpr quint16 kFormat = 0x041E;
inline constexpr quint16 kBof = 0x0809;

// The BOF ids of BIFF2, BIFF3 and BIFF4, before BOF took its BIFF5/8 id.
inline constexpr quint16 kBof2 = 0x0009;
inline constexpr quint16 kBof3 = 0x0209;
inline constexpr quint16 kBof4 = 0x0409;

// Any version's BOF: a substream (or one nested in it, such as a chart) begins.
inline constexpr bool isBof(quint16 id)
{
    // The four ids share the low byte 09 and differ in the high one: 00, 02, 04 and 08.
    return id == kBof2 || id == kBof3 || id == kBof4 || id == kBof;
}

// Version values, the first 16-bit field of a BOF body in these versions.
inline constexpr quint16 kBiff8 = 0x0600;
inline constexpr quint16 kBiff5 = 0x0500;
// Substream types, the second field of the BOF body, the `type` that BiffBody::bof writes.
inline constexpr quint16 kBofGlobals = 0x0005;
inline constexpr quint16 kBofWorksheet = 0x0010;

// The longest record body BIFF8 allows; longer data goes on in CONTINUE records.
inline constexpr int kMaxRecordData = 8224;

} // namespace quorvel::spreadsheet::xls::biff
