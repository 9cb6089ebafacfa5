/*
 * Writes streams with CfbWriter and reads them back with CfbReader, then gives the reader
 * fixtures, a damaged chain and bytes that are no container. Failures are told apart by their
 * error text: a stream that is absent gives a false result with an empty error, while a damaged or
 * foreign file gives a message.
 */
#include "platform/spreadsheet/xls/cfb_reader.h"
#include "platform/spreadsheet/xls/cfb_writer.h"
#include "xls_test_support.h"

#include <QtEndian>

#include <gtest/gtest.h>

using quorvel::IoResult;
using namespace quorvel::spreadsheet;
using namespace quorvel::spreadsheet::xls;
using namespace quorvel::spreadsheet::xls::testing;

namespace {

QByteArray pattern(qsizetype size)
{
    QByteArray data(size, '\0');
    // 512 * 7 is a multiple of 256, so i * 7 alone would make all sectors equal. Adding i / 512
    // makes neighbours differ: byte 0 is 0, byte 512 is 1, and a swapped sector shows.
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char((i * 7 + i / 512) & 0xFF);
    return data;
}

// The offset is in bytes, and the file must hold at least four bytes from there.
quint32 headerField(const QByteArray& file, int at)
{
    return qFromLittleEndian<quint32>(file.constData() + at);
}

TEST(Cfb, WrittenStreamsReadBackWhateverTheirSize)
{
    // Under the mini cutoff (padded), on it, past it, and past the 109
    // allocation-table sectors the header can list.
    for (qsizetype size : {qsizetype(0), qsizetype(100), qsizetype(4096), qsizetype(4097), qsizetype(65 * 512),
                           qsizetype(7 * 1024 * 1024 + 300 * 1024)}) {
        const QByteArray data = pattern(size);
        const QByteArray file = CfbWriter::build(QStringLiteral("Workbook"), data);
        EXPECT_EQ(file.size() % 512, 0);
        CfbReader reader(file, ReadLimits{});
        const IoResult opened = reader.open();
        ASSERT_TRUE(opened) << opened.error.toStdString();
        QByteArray back;
        ASSERT_TRUE(reader.readStream(QStringLiteral("workbook"), &back)) << size;
        // A stream of 100 bytes comes back as 4,096, so only its first 100 are compared.
        EXPECT_EQ(back.left(size), data) << size;
        EXPECT_EQ(back.size(), std::max<qsizetype>(size, 4096)) << size;
        // One table sector maps 128 sectors of 512 bytes, so 109 of them cover 7,143,424 bytes.
        // Only the largest size, 7,647,232, needs more.
        EXPECT_EQ(headerField(file, 0x48) > 0, size > 7 * 1024 * 1024) << "DIFAT sectors for " << size;
    }
}

TEST(Cfb, ReadsSeveralStreamsAndTheMiniStreamOfAnotherWriter)
{
    const QByteArray file = fileBytes(fixture(QStringLiteral("not_a_workbook.doc")));
    CfbReader reader(file, ReadLimits{});
    const IoResult opened = reader.open();
    ASSERT_TRUE(opened) << opened.error.toStdString();
    EXPECT_TRUE(reader.hasStream(QStringLiteral("WordDocument")));
    EXPECT_FALSE(reader.hasStream(QStringLiteral("Workbook")));
    QByteArray summary;
    ASSERT_TRUE(reader.readStream(QStringLiteral("\u0005SummaryInformation"), &summary));
    EXPECT_EQ(summary, QByteArray(200, '\0'));
    QByteArray missing;
    const IoResult absent = reader.readStream(QStringLiteral("Book"), &missing);
    EXPECT_FALSE(absent);
    EXPECT_TRUE(absent.error.isEmpty());
}

TEST(Cfb, AMiniStreamLoopIsCaught)
{
    // The BIFF5 fixture keeps its "Book" stream in the mini stream; make
    // the stream's first mini sector point at itself.
    QByteArray file = fileBytes(fixture(QStringLiteral("biff5_cp936.xls")));
    const quint32 miniFat = headerField(file, 0x3C);
    // The header takes the first 512 bytes, so sector n starts at (n + 1) * 512. Writing 0 into
    // entry 0 makes mini sector 0 its own successor.
    qToLittleEndian(quint32(0), file.data() + (qsizetype(miniFat) + 1) * 512);
    CfbReader reader(file, ReadLimits{});
    ASSERT_TRUE(reader.open());
    QByteArray stream;
    const IoResult read = reader.readStream(QStringLiteral("Book"), &stream);
    EXPECT_FALSE(read);
    EXPECT_TRUE(read.error.contains(QStringLiteral("循环"))) << read.error.toStdString();
}

TEST(Cfb, NonContainersAreRefused)
{
    for (const QByteArray& bytes : {QByteArray(), QByteArray("PK\x03\x04 not a compound file"),
                                    fileBytes(fixture(QStringLiteral("random.xls")))}) {
        CfbReader reader(bytes, ReadLimits{});
        const IoResult opened = reader.open();
        EXPECT_FALSE(opened);
        EXPECT_FALSE(opened.error.isEmpty());
    }
}

} // namespace
