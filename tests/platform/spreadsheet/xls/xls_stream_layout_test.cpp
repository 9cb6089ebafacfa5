// The stream offsets that Excel follows (xlrd and LibreOffice ignore them):
// BOUNDSHEET to the sheet's BOF, INDEX to DEFCOLWIDTH and the DBCELLs,
// DBCELL to its rows and cells, EXTSST into the shared strings.
#include "platform/spreadsheet/xls/xls_workbook_writer.h"

#include <QMap>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace quorvel::spreadsheet;

namespace {

struct Record {
    quint16 id;
    int size;
};

// Builds one sheet of 3,000 rows and indexes its records by their offset in the stream. SetUp
// walks from header to header, so recordAt is true only where a record of that id begins, and an
// offset into the middle of a record fails.
class StreamLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        const CellSource cell = [this](int r, int c) { return text(r, c); };
        ASSERT_TRUE(xls::XlsWorkbookWriter(kRows, 4, cell).buildStream(&m_stream).ok);
        for (qsizetype at = 0; at + 4 <= m_stream.size();) {
            const Record r{u16(at), u16(at + 2)};
            m_records.insert(at, r);
            at += 4 + r.size;
        }
    }

    // The texts must be the same on each call, as a later test rebuilds the string list from them.
    // The row number and column in them keep the non-empty ones distinct, so that list needs no
    // check for duplicates.
    static QString text(int r, int c)
    {
        if (c == 3)
            return r % 4 ? QString() : QStringLiteral("状态%1").arg(r);
        return QStringLiteral("%1-%2-").arg(r).arg(c) + QString(r % 23, QChar(0x4E00 + c));
    }

    quint16 u16(qsizetype at) const { return qFromLittleEndian<quint16>(m_stream.constData() + at); }
    quint32 u32(qsizetype at) const { return qFromLittleEndian<quint32>(m_stream.constData() + at); }
    // Gives the first such record in the stream, since QMap iterates in ascending offset order, or
    // -1.
    qsizetype find(quint16 id) const
    {
        for (auto it = m_records.cbegin(); it != m_records.cend(); ++it)
            if (it->id == id)
                return it.key();
        return -1;
    }
    bool recordAt(qsizetype at, quint16 id) const { return m_records.contains(at) && m_records[at].id == id; }

    static constexpr int kRows = 3000;
    QByteArray m_stream;
    QMap<qsizetype, Record> m_records;
};

TEST_F(StreamLayout, BoundSheetAndIndexPointAtTheirRecords)
{
    const qsizetype boundSheet = find(0x0085);
    const qsizetype sheet = u32(boundSheet + 4);
    ASSERT_TRUE(recordAt(sheet, 0x0809));
    EXPECT_EQ(u16(sheet + 6), 0x0010);

    const qsizetype index = find(0x020B);
    ASSERT_EQ(m_records.upperBound(sheet).key(), index) << "INDEX follows the sheet's BOF";
    EXPECT_EQ(u32(index + 4 + 8), quint32(kRows));
    EXPECT_TRUE(recordAt(u32(index + 4 + 12), 0x0055)) << "DEFCOLWIDTH";
    // INDEX has 16 bytes of fixed fields, then a 4-byte DBCELL position for each block of 32 rows.
    // 3,000 rows make 94 blocks, the last with 24 rows.
    const int blocks = (m_records[index].size - 16) / 4;
    ASSERT_EQ(blocks, (kRows + 31) / 32);
    for (int b = 0; b < blocks; ++b)
        ASSERT_TRUE(recordAt(u32(index + 4 + 16 + 4 * b), 0x00D7)) << "DBCELL of block " << b;
}

TEST_F(StreamLayout, EachDbCellFindsItsRowsAndTheirFirstCells)
{
    const qsizetype index = find(0x020B);
    const int blocks = (m_records[index].size - 16) / 4;
    for (int b = 0; b < blocks; ++b) {
        const qsizetype dbCell = u32(index + 4 + 16 + 4 * b);
        // DBCELL stores the distance back to its first ROW record, not a position in the stream.
        const qsizetype firstRow = dbCell - u32(dbCell + 4);
        ASSERT_TRUE(recordAt(firstRow, 0x0208)) << b;
        ASSERT_EQ(u16(firstRow + 4), b * 32);
        const int rows = (m_records[dbCell].size - 4) / 2;
        ASSERT_EQ(rows, std::min(32, kRows - b * 32));
        // The first offset counts from the second ROW record, 20 bytes after the first. Each later
        // one counts from the first cell of the row before, hence the running sum.
        qsizetype cell = firstRow + 20;
        for (int i = 0; i < rows; ++i) {
            cell += u16(dbCell + 8 + 2 * i);
            ASSERT_TRUE(recordAt(cell, 0x00FD) || recordAt(cell, 0x0201)) << b << "/" << i;
            ASSERT_EQ(u16(cell + 4), b * 32 + i);
            ASSERT_EQ(u16(cell + 6), 0) << "the row's first cell";
        }
    }
}

TEST_F(StreamLayout, ExtSstBucketsStartAtTheirStrings)
{
    // The shared strings are the non-empty texts in first-use order.
    QStringList strings;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 4; ++c)
            if (!text(r, c).isEmpty())
                strings.append(text(r, c));
    const qsizetype extSst = find(0x00FF);
    const int perBucket = u16(extSst + 4);
    const int buckets = (m_records[extSst].size - 2) / 8;
    ASSERT_EQ(buckets, (strings.size() + perBucket - 1) / perBucket);
    ASSERT_LE(buckets, 128);
    for (int b = 0; b < buckets; ++b) {
        const qsizetype start = u32(extSst + 6 + 8 * b);
        // A bucket entry holds the string's position in the stream and its distance from the start
        // of the record it lies in, header included, so subtracting the two gives the record.
        const qsizetype record = start - u16(extSst + 6 + 8 * b + 4);
        ASSERT_TRUE(recordAt(record, 0x00FC) || recordAt(record, 0x003C)) << b;
        const QString& expected = strings[b * perBucket];
        ASSERT_EQ(u16(start), expected.size()) << b;
        const bool wide = m_stream[start + 2] & 1;
        // A string can run on into the next CONTINUE record, so only the characters before this
        // record's end are compared. The 3 stands for the length and flag bytes; 101 bytes left
        // after them hold 50 wide characters.
        const qsizetype inRecord = std::min<qsizetype>(
            expected.size(), (record + 4 + m_records[record].size - start - 3) / (wide ? 2 : 1));
        QString head;
        for (qsizetype i = 0; i < inRecord; ++i)
            head.append(wide ? QChar(u16(start + 3 + 2 * i)) : QChar(char16_t(quint8(m_stream[start + 3 + i]))));
        ASSERT_EQ(head, expected.left(inRecord)) << b;
    }
}

TEST_F(StreamLayout, NoRecordIsLongerThanBiffAllows)
{
    for (const Record& r : m_records)
        ASSERT_LE(r.size, 8224);
    // Makes sure the shared strings were really split over several records.
    EXPECT_GT(std::count_if(m_records.cbegin(), m_records.cend(), [](const Record& r) { return r.id == 0x003C; }),
              5);
}

} // namespace
