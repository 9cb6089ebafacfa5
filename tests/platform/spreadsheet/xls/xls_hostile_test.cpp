/*
 * Feeds damaged, truncated, encrypted and oversized workbooks to the xls reader and expects a
 * failure with a telling message or, where some damage may still be readable, at least no failure
 * without one. The input comes from fixture files, from workbooks built in memory and then
 * patched, and from hand-made record streams. The patches use fixed offsets that depend on the
 * container's 512-byte sectors, so a change to CfbWriter's layout has to be followed here.
 */
#include "platform/spreadsheet/xls/cfb_writer.h"
#include "platform/spreadsheet/xls/xls_workbook.h"
#include "platform/spreadsheet/xls/xls_workbook_writer.h"
#include "xls_test_support.h"

#include <QtEndian>

#include <gtest/gtest.h>

using quorvel::IoResult;
using namespace quorvel::spreadsheet;
using namespace quorvel::spreadsheet::xls::testing;

namespace {

IoResult readBytes(const QByteArray& bytes, const ReadLimits& limits = {})
{
    return xls::readFirstSheetFromBytes(
        bytes, 4, [](const QStringList&) { return true; }, limits);
}

// The default 40 rows of 4 columns give 160 different texts, r0c0 to r39c3. The limit tests below
// rely on that number.
QByteArray smallWorkbook(int rows = 40)
{
    QByteArray stream;
    const CellSource cell = [](int r, int c) { return QStringLiteral("r%1c%2").arg(r).arg(c); };
    EXPECT_TRUE(xls::XlsWorkbookWriter(rows, 4, cell).buildStream(&stream).ok);
    return xls::CfbWriter::build(QStringLiteral("Workbook"), stream);
}

// Writes four bytes without a bounds check, so at + 4 must not pass the end. The non-const data()
// detaches first, which keeps the array this one was copied from unchanged.
void putU32(QByteArray* bytes, qsizetype at, quint32 value)
{
    qToLittleEndian(value, bytes->data() + at);
}

struct BadFile {
    const char* file;
    const char16_t* message;
};

class BadFixture : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFixture, EndsInAClearError)
{
    const IoResult result = xls::readFirstSheet(
        fixture(QString::fromLatin1(GetParam().file)), 4, [](const QStringList&) { return true; }, ReadLimits{});
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QString::fromUtf16(GetParam().message))) << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(QString::fromLatin1(GetParam().file))) << "names the file";
}

INSTANTIATE_TEST_SUITE_P(
    Xls, BadFixture,
    ::testing::Values(BadFile{"encrypted.xlsx", u"设有打开密码"}, BadFile{"filepass.xls", u"设有打开密码"},
                      BadFile{"fat_loop.xls", u"扇区链出现循环"}, BadFile{"truncated.xls", u"已损坏或不完整"},
                      BadFile{"random.xls", u"已损坏或不完整"}, BadFile{"not_a_workbook.doc", u"不是Excel工作簿"}));

TEST(XlsHostile, EveryTruncationFailsCleanlyOrReadsAPrefix)
{
    const QByteArray whole = fileBytes(fixture(QStringLiteral("formulas.xls")));
    ASSERT_FALSE(whole.isEmpty());
    // Starts with empty input. Since 37 shares no factor with 512, the cuts drift through the
    // sectors (481, 518, 555) and do not keep hitting the same place in them.
    for (qsizetype size = 0; size < whole.size(); size += 37) {
        const IoResult result = readBytes(whole.left(size));
        EXPECT_TRUE(result.ok || !result.error.isEmpty()) << size;
    }
}

TEST(XlsHostile, CorruptContainerFieldsGiveErrors)
{
    const QByteArray good = smallWorkbook();
    ASSERT_TRUE(readBytes(good).ok);
    struct Patch {
        qsizetype at;
        quint32 value;
        const char16_t* message;
    };
    // The offsets are fields of the compound file header. Each write covers four bytes, so the one
    // at 0x1E sets the two-byte sector shift to 15 and also zeroes the mini sector shift at 0x20.
    const Patch patches[] = {
        {0x30, 0x00FFFFFF, u"扇区编号超出文件范围"}, // directory start
        {0x2C, 0x7FFFFFFF, u"分配表扇区数无效"},     // FAT sector count
        {0x4C, 0x00ABCDEF, u"分配表扇区编号超出文件范围"},
        {0x1E, 0x0000000F, u"复合文档头无效"}, // sector shift
    };
    for (const Patch& p : patches) {
        QByteArray bad = good;
        putU32(&bad, p.at, p.value);
        const IoResult result = readBytes(bad);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.contains(QString::fromUtf16(p.message))) << result.error.toStdString();
    }
}

TEST(XlsHostile, AStreamSizeBeyondTheFileIsRefusedWithoutAllocating)
{
    QByteArray bad = smallWorkbook();
    const quint32 dirSector = qFromLittleEndian<quint32>(bad.constData() + 0x30);
    // Sector n starts at (n + 1) * 512, as the header fills the first 512 bytes. Directory entries
    // take 128 bytes and the root comes first, so the second is the Workbook stream, with its size
    // 120 bytes in. For dirSector 2 the entry is at 1664 and the size at 1784.
    const qsizetype workbookEntry = (qsizetype(dirSector) + 1) * 512 + 128;
    for (quint32 size : {0x7FFFFFF0u, 0xFFFFFFFFu}) {
        putU32(&bad, workbookEntry + 120, size);
        const IoResult result = readBytes(bad);
        EXPECT_FALSE(result.ok);
    }
    ReadLimits tight;
    // The 160 shared strings need at least 7 bytes each, 3 of header and 4 of text, so the stream
    // has over 1,000 bytes.
    tight.maxPartBytes = 1000;
    const IoResult limited = readBytes(smallWorkbook(), tight);
    EXPECT_FALSE(limited.ok);
    EXPECT_TRUE(limited.error.contains(QStringLiteral("超出读取限制"))) << limited.error.toStdString();
}

TEST(XlsHostile, TooManySharedStringsHitTheLimit)
{
    ReadLimits tight;
    tight.maxStrings = 10;
    const IoResult result = readBytes(smallWorkbook(), tight);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("共享字符串太多"))) << result.error.toStdString();
}

TEST(XlsHostile, ADifatLoopIsCaught)
{
    // Big enough to need DIFAT sectors; then point the first one at itself.
    QByteArray stream(8 * 1024 * 1024, 'x');
    // 8 MiB fill 16,384 sectors. One allocation table sector maps 128 of them, so at least 128 are
    // needed, while the header can list 109; the rest go into a DIFAT sector.
    QByteArray file = xls::CfbWriter::build(QStringLiteral("Workbook"), stream);
    const quint32 firstDifat = qFromLittleEndian<quint32>(file.constData() + 0x44);
    // Without a DIFAT sector, firstDifat would be an end marker and the write below would land far
    // outside the buffer.
    ASSERT_NE(qFromLittleEndian<quint32>(file.constData() + 0x48), 0u);
    QByteArray loop = file;
    // A DIFAT sector holds 127 table sector numbers and then, at byte 508, the number of the next
    // DIFAT sector. Its own number there closes the loop.
    putU32(&loop, (qsizetype(firstDifat) + 1) * 512 + 127 * 4, firstDifat);
    // Claim more FAT sectors than one DIFAT sector lists, so the loop is followed.
    putU32(&loop, 0x2C, 109 + 127 * 3);
    const IoResult result = readBytes(loop);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("DIFAT扇区链出现循环"))) << result.error.toStdString();
}

TEST(XlsHostile, BrokenRecordsInsideAValidContainer)
{
    QByteArray stream;
    const CellSource cell = [](int r, int c) { return QStringLiteral("r%1c%2").arg(r).arg(c); };
    ASSERT_TRUE(xls::XlsWorkbookWriter(5, 4, cell).buildStream(&stream).ok);
    // A record length that runs past the end of the stream, at every record.
    qsizetype at = 0;
    int records = 0;
    while (at + 4 <= stream.size()) {
        // The length comes from the intact stream, so the walk stays on true record starts. Each
        // pass breaks one record in a fresh copy, and CfbWriter wraps it again to keep the
        // container itself valid.
        const quint16 length = qFromLittleEndian<quint16>(stream.constData() + at + 2);
        QByteArray bad = stream;
        qToLittleEndian(quint16(0xFFFF), bad.data() + at + 2);
        const IoResult result = readBytes(xls::CfbWriter::build(QStringLiteral("Workbook"), bad));
        EXPECT_TRUE(result.ok || !result.error.isEmpty());
        at += 4 + length;
        ++records;
    }
    EXPECT_GT(records, 40);
}

TEST(XlsHostile, OldRecordStreamsCutOrBrokenAnywhereFailCleanly)
{
    for (const char* name : {"biff2.xls", "biff3.xls", "biff4_workbook.xls"}) {
        const QByteArray whole = fileBytes(fixture(QString::fromLatin1(name)));
        ASSERT_FALSE(whole.isEmpty()) << name;
        const auto rowsOf = [](const QByteArray& bytes) {
            return collectRows(
                [&](const RowSink& sink) { return xls::readFirstSheetFromBytes(bytes, 4, sink, ReadLimits{}); });
        };
        const ReadOutcome full = rowsOf(whole);
        ASSERT_TRUE(full.result.ok) << name;
        // Cut anywhere, a file fails clearly, or (cut after the sheet read,
        // in a later sheet of a workspace) gives the whole sheet: never a
        // silent part of it.
        for (qsizetype size = 8; size < whole.size(); ++size) {
            const ReadOutcome cut = rowsOf(whole.left(size));
            if (cut.result.ok)
                ASSERT_EQ(cut.rows, full.rows) << name << " cut to " << size;
            else
                ASSERT_TRUE(cut.result.error.contains(QStringLiteral("已损坏或不完整")))
                    << cut.result.error.toStdString();
        }
        // Every record's length made 0 (its fields missing, what follows
        // read as records) and 0xFFFF (running past the end).
        for (qsizetype at = 0; at + 4 <= whole.size();) {
            const quint16 length = qFromLittleEndian<quint16>(whole.constData() + at + 2);
            // A length of 0 changes nothing for a record without a body, and other damage may
            // still be readable, so success is accepted here too.
            for (quint16 bad : {quint16(0), quint16(1), quint16(0xFFFF)}) {
                QByteArray broken = whole;
                qToLittleEndian(bad, broken.data() + at + 2);
                const IoResult result = readBytes(broken);
                EXPECT_TRUE(result.ok || !result.error.isEmpty()) << name << " at " << at;
            }
            at += 4 + length;
        }
    }
}

TEST(XlsHostile, OldRecordStreamsThatHoldNoWorksheetOrAreEncrypted)
{
    // Builds a BOF record of 10 bytes: the id, a body length of 6, and a zeroed body with the
    // sheet type in its second word. 0x0209 is the id in Excel 3 files, 0x0409 in Excel 4 files.
    const auto bof = [](quint16 id, quint16 type) {
        QByteArray r(10, '\0');
        qToLittleEndian(id, r.data());
        qToLittleEndian(quint16(6), r.data() + 2);
        qToLittleEndian(type, r.data() + 6);
        return r;
    };
    // The sizes are passed because the bytes contain zeros, at which the constructor would
    // otherwise stop.
    const QByteArray eof("\x0A\x00\x00\x00", 4);
    const QByteArray filePass("\x2F\x00\x04\x00\x01\x02\x03\x04", 8);

    ReadLimits small;
    small.maxPartBytes = 100;
    struct Case {
        const char* what;
        QByteArray bytes;
        ReadLimits limits;
        QString message;
    };
    const Case cases[] = {
        {"chart", bof(0x0209, 0x0020) + eof, ReadLimits{}, QStringLiteral("找不到工作表数据")},
        {"encrypted sheet", bof(0x0409, 0x0010) + filePass + eof, ReadLimits{}, QStringLiteral("设有打开密码")},
        {"encrypted workspace", bof(0x0409, 0x0100) + filePass + bof(0x0409, 0x0010) + eof + eof, ReadLimits{},
         QStringLiteral("设有打开密码")},
        {"too big", bof(0x0209, 0x0010) + QByteArray(200, '\0') + eof, small, QStringLiteral("超出读取限制")},
    };
    for (const Case& c : cases) {
        const IoResult result = readBytes(c.bytes, c.limits);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_TRUE(result.error.contains(c.message)) << c.what << ": " << result.error.toStdString();
    }

    // A workspace without a worksheet reads as an empty sheet.
    int rows = 0;
    // The chart now sits inside a workspace, and the read succeeds without rows, whereas the bare
    // chart stream above is an error. The sink counts its calls to show that no row was handed
    // out.
    EXPECT_TRUE(xls::readFirstSheetFromBytes(
                    bof(0x0409, 0x0100) + bof(0x0409, 0x0020) + eof + eof, 4,
                    [&](const QStringList&) { return ++rows > 0; }, ReadLimits{})
                    .ok);
    EXPECT_EQ(rows, 0);
}

} // namespace
