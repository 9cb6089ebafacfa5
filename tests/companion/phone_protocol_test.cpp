// The phone's messages and records, checked against the way the console
// reads them: every read is one message, records are cut from each "出" to
// the next "呼", and a record's duration is the number after its last ",".
#include "companion/call_log.h"
#include "companion/call_planner.h"
#include "companion/phone_messages.h"
#include "companion/stdin_commands.h"
#include "platform/text/gbk_codec.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace quorvel;
using namespace quorvel::companion;

namespace {

struct ReadRecord {
    QString text;
    int seconds;
};

// The console's cut of a records message, written out independently.
QList<ReadRecord> consoleReads(const QByteArray& message)
{
    // The added 呼 closes the last record, so the search for an end below finds one for each 出 and
    // end is never -1.
    const QString t = unicodeFromGbk(message) + QStringLiteral("呼");
    QList<ReadRecord> records;
    qsizetype from = t.indexOf(QStringLiteral("出"));
    while (from >= 0) {
        const qsizetype end = t.indexOf(QStringLiteral("呼"), from + 1);
        QString piece = t.mid(from + 1, end - from - 1);
        while (piece.startsWith(QLatin1Char(' ')))
            piece.remove(0, 1);
        while (piece.endsWith(QLatin1Char(' ')))
            piece.chop(1);
        if (piece.isEmpty()) {
            from = t.indexOf(QStringLiteral("出"), from + 1);
            continue;
        }
        // Commas inside the number don't matter, since the last one decides: "138,0013,50" gives
        // 50. With no comma lastIndexOf returns -1, so the whole piece goes to strtod, which reads
        // its leading digits, such as 2026 from a date.
        const QString duration = piece.mid(piece.lastIndexOf(QLatin1Char(',')) + 1);
        records.append({piece, int(std::strtod(duration.toLatin1().constData(), nullptr))});
        from = t.indexOf(QStringLiteral("出"), end + 1);
    }
    return records;
}

QByteArray gbk(const char* utf8)
{
    return gbkFromUnicode(QString::fromUtf8(utf8));
}

const QDateTime kStart(QDate(2026, 12, 19), QTime(9, 5, 7));

} // namespace

TEST(PhoneMessages, FixedMessagesAreTheirGbkBytesAlone)
{
    EXPECT_EQ(resumeMessage(), QByteArray::fromHex("BBD6B8B4"));
    EXPECT_EQ(clearStatsMessage(), QByteArray::fromHex("C7E5B3FDCAFDBEDD"));
    EXPECT_EQ(recordsDoneMessage(), QByteArray::fromHex("BCC7C2BCB7A2CBCDCDEA"));
}

TEST(PhoneMessages, StatsRunFramesRecordsBetweenClearAndDone)
{
    // The third record has an earlier date, yet a batch of 10 keeps it with the others: the count
    // alone decides where a message ends. With 2 per message the three records go out as 2 and 1,
    // four messages with clear and done.
    const QStringList records{QStringLiteral("2026-12-19 09:00:00 1,5"), QStringLiteral("2026-12-19 09:01:00 2,0"),
                              QStringLiteral("2026-12-18 09:02:00 3,130")};
    struct Case {
        int perMessage;
        QList<QByteArray> expected;
    };
    const Case cases[] = {
        {1,
         {clearStatsMessage(), gbk("呼出2026-12-19 09:00:00 1,5"), gbk("呼出2026-12-19 09:01:00 2,0"),
          gbk("呼出2026-12-18 09:02:00 3,130"), recordsDoneMessage()}},
        {2,
         {clearStatsMessage(), gbk("呼出2026-12-19 09:00:00 1,5呼出2026-12-19 09:01:00 2,0"),
          gbk("呼出2026-12-18 09:02:00 3,130"), recordsDoneMessage()}},
        {10,
         {clearStatsMessage(),
          gbk("呼出2026-12-19 09:00:00 1,5呼出2026-12-19 09:01:00 2,0呼出2026-12-18 09:02:00 3,130"),
          recordsDoneMessage()}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(statsRunMessages(records, c.perMessage), c.expected) << c.perMessage;
    // With no records the clear and done messages still go out, with no empty message between
    // them.
    EXPECT_EQ(statsRunMessages({}, 1), (QList<QByteArray>{clearStatsMessage(), recordsDoneMessage()}));
}

TEST(CallRecordFormat, ConsoleReadsBackEveryRecordWithItsDateAndSeconds)
{
    // Numbers as a copied cell may hold them: the console must still find
    // one record per call, its date and its duration.
    const QStringList numbers{QStringLiteral("13800138000"), QStringLiteral("138,0013"),  QStringLiteral("出138"),
                              QStringLiteral("138呼出99"),   QStringLiteral(" 139 \r\n"), QStringLiteral("１３８")};
    QStringList records;
    // The index times 50 gives the durations 0 to 250, all different, so a lost or swapped record
    // shows up in the seconds.
    for (qsizetype i = 0; i < numbers.size(); ++i)
        records.append(CallLog::formatRecord(kStart, numbers[i], int(i) * 50));
    // Four per message splits the six records into 4 and 2, which tests cuts within a message as
    // well as at its end. The clear and done messages are read too and must yield no record, or
    // the sizes would differ.
    for (int perMessage : {1, 4}) {
        QList<ReadRecord> read;
        for (const QByteArray& message : statsRunMessages(records, perMessage))
            read += consoleReads(message);
        // Left as it is, "138呼出99" with its 150 seconds would be cut into a record ending in 138
        // and another "99,150", seven records for six calls.
        ASSERT_EQ(read.size(), records.size()) << perMessage;
        for (qsizetype i = 0; i < read.size(); ++i) {
            EXPECT_TRUE(read[i].text.startsWith(QStringLiteral("2026-12-19 09:05:07 ")))
                << read[i].text.toStdString();
            EXPECT_EQ(read[i].seconds, int(i) * 50) << read[i].text.toStdString();
        }
    }
}

TEST(CallRecordFormat, HoldsDateTimeNumberAndSecondsAfterAComma)
{
    EXPECT_EQ(CallLog::formatRecord(kStart, QStringLiteral("13800138000"), 45),
              QStringLiteral("2026-12-19 09:05:07 13800138000,45"));
    EXPECT_EQ(CallLog::formatRecord(kStart, QStringLiteral("1呼2\n"), 0),
              QStringLiteral("2026-12-19 09:05:07 1?2?,0"));
}

// The typed texts are C++ literals, so a doubled backslash here is a single one as typed. \x takes
// two hex digits in either case, while \0 stands alone: "\0x" is a zero byte and then the letter
// x.
TEST(SendCommand, EscapesGiveTheirBytes)
{
    struct Case {
        const char* typed;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"恢复", QByteArray::fromHex("BBD6B8B4")},
        {"清除数据\\r\\n", QByteArray::fromHex("C7E5B3FDCAFDBEDD0D0A")},
        {"恢复\\0x", QByteArray::fromHex("BBD6B8B40078")},
        {"a\\\\b\\tc", QByteArrayLiteral("a\\b\tc")},
        {"\\xBA\\xf4", QByteArray::fromHex("BAF4")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sendCommandBytes(QString::fromUtf8(c.typed)), c.bytes) << c.typed;
    for (const char* bad : {"end\\", "\\q", "\\x4", "\\xZZ"})
        EXPECT_FALSE(sendCommandBytes(QString::fromUtf8(bad)).has_value()) << bad;
}

TEST(SendCommand, DisplayShowsControlBytesAsEscapes)
{
    EXPECT_EQ(displayText(gbk("恢复\r\n\\")), QStringLiteral("恢复\\r\\n\\\\"));
    EXPECT_EQ(displayText(QByteArrayLiteral("a\0b")), QStringLiteral("a\\x00b"));
}

TEST(StdinCommands, WordsAndTheTextOfSend)
{
    using Kind = StdinCommand::Kind;
    struct Case {
        const char* line;
        Kind kind;
        const char* argument;
    };
    // One space after send is the separator and the rest is kept as typed, so "send  two spaces "
    // yields " two spaces ". Other words match only as the whole trimmed line: "stats now" is
    // Unknown and hands the line back.
    const Case cases[] = {
        {"stats", Kind::Stats, ""},
        {"  resume \r", Kind::Resume, ""},
        {"send  two spaces ", Kind::Send, " two spaces "},
        {"send", Kind::Send, ""},
        {"log", Kind::Log, ""},
        {"quit", Kind::Quit, ""},
        {"help", Kind::Help, ""},
        {"", Kind::Empty, ""},
        {"stats now", Kind::Unknown, "stats now"},
        {"sendx", Kind::Unknown, "sendx"},
    };
    for (const Case& c : cases) {
        const StdinCommand command = parseStdinCommand(QString::fromUtf8(c.line));
        EXPECT_EQ(command.kind, c.kind) << c.line;
        EXPECT_EQ(command.argument, QString::fromUtf8(c.argument)) << c.line;
    }
}

TEST(CallPlanner, PatternCyclesAndUnansweredCallsLastZero)
{
    // The chance of an unanswered call is 0.0 here, so the N calls show that a pattern goes before
    // the chance. Equal limits of 30 fix the length, and seven calls reach the third round of the
    // three letters.
    CallPlanner planner(QStringLiteral("YNN"), 0.0, 30, 30, 1);
    QString seen;
    for (int i = 0; i < 7; ++i) {
        const PlannedCall call = planner.next();
        seen += call.answered ? QLatin1Char('Y') : QLatin1Char('N');
        EXPECT_EQ(call.seconds, call.answered ? 30 : 0);
    }
    EXPECT_EQ(seen, QStringLiteral("YNNYNNY"));
}

TEST(CallPlanner, SeedRepeatsARunAndLengthsStayInRange)
{
    CallPlanner a({}, 0.5, 10, 20, 42);
    CallPlanner b({}, 0.5, 10, 20, 42);
    int unanswered = 0;
    for (int i = 0; i < 400; ++i) {
        const PlannedCall x = a.next();
        const PlannedCall y = b.next();
        EXPECT_EQ(x.answered, y.answered);
        EXPECT_EQ(x.seconds, y.seconds);
        if (x.answered) {
            EXPECT_TRUE(x.seconds >= 10 && x.seconds <= 20) << x.seconds;
        }
        unanswered += x.answered ? 0 : 1;
    }
    // At a chance of 0.5 the expected count is 200 with a standard deviation of 10, so the limits
    // lie eight deviations out and leave ample room for another seed.
    EXPECT_GT(unanswered, 120);
    EXPECT_LT(unanswered, 280);
    CallPlanner never({}, 0.0, 5, 5, 7);
    CallPlanner always({}, 1.0, 5, 5, 7);
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(never.next().answered);
        EXPECT_FALSE(always.next().answered);
    }
}

class CallLogFile : public testing::Test {
protected:
    // Uses one file name for all calls; WriteOnly empties the file first, so a loop over cases
    // does not see earlier content. The QFile closes when it goes out of scope, before the caller
    // loads the path.
    QString write(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("calls.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir m_dir;
};

TEST_F(CallLogFile, LoadsOneRecordALineSkippingBlankLines)
{
    CallLog log;
    // A record already in the log must stay, with the loaded ones behind it. The bytes mix CRLF,
    // an empty line, a line of spaces and a last line with no line end.
    log.append(QStringLiteral("earlier,1"));
    const IoResult loaded = log.loadFile(write("2026-12-19 10:00:00 138,45\r\n\n  \n2026-12-19 10:05:00 李,0"));
    ASSERT_TRUE(loaded) << loaded.error.toStdString();
    EXPECT_EQ(log.records(), (QStringList{QStringLiteral("earlier,1"), QStringLiteral("2026-12-19 10:00:00 138,45"),
                                          QStringLiteral("2026-12-19 10:05:00 李,0")}));
}

TEST_F(CallLogFile, RefusesFilesThatWouldNotArriveAsWritten)
{
    struct Case {
        QByteArray content;
        const char* says;
    };
    // The 呼 in the second line would end that record early on the console. The third case is valid
    // UTF-8 but has no GBK code.
    const Case cases[] = {
        {"2026-12-19 138,4\n2026-12-19 呼叫 139,5\n", "line 2"},
        {"2026-12-19 \xff\xfe,4\n", "not UTF-8"},
        {"2026-12-19 \xf0\x9f\x98\x80,4\n", "GBK"},
    };
    for (const Case& c : cases) {
        CallLog log;
        const IoResult loaded = log.loadFile(write(c.content));
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(loaded.error.contains(QString::fromUtf8(c.says))) << loaded.error.toStdString();
        EXPECT_TRUE(log.records().isEmpty());
    }
    CallLog log;
    const IoResult missing = log.loadFile(m_dir.filePath(QStringLiteral("missing.txt")));
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.error.contains(QStringLiteral("missing.txt"))) << missing.error.toStdString();
}
