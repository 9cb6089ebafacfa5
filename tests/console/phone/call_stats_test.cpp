/*
 * Checks how CallStats turns a phone's GBK message into four running totals and a report box. A
 * record is counted when it contains the chosen date, and its duration, the number after its last
 * comma, decides which other totals rise. The totals add up over messages until they are cleared,
 * and showing the report leaves them as they are. The date is asked for through a callback, so a
 * test changes it by assigning m_date.
 */
#include "console/phone/call_stats.h"

#include "tests/platform/text/text_printing.h"
#include "tests/support/fakes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quorvel;

namespace {

// The four totals in the order the expectations list them. The last two overlap: a call of 120
// seconds or more also counts in over90, so 130 gives {1, 0, 1, 1}.
struct Counts {
    qint32 totalDialled;
    qint32 notConnected;
    qint32 over90;
    qint32 over120;
    friend bool operator==(const Counts&, const Counts&) = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print readable totals when a
// comparison fails.
void PrintTo(const Counts& c, std::ostream* os)
{
    *os << '{' << c.totalDialled << ", " << c.notConnected << ", " << c.over90 << ", " << c.over120 << '}';
}

class CallStatsTest : public testing::Test {
protected:
    Counts counts() const
    {
        return {m_stats.totalDialled(), m_stats.notConnected(), m_stats.over90(), m_stats.over120()};
    }
    // Clears first, so that each row of a table is judged on its own message alone.
    Counts countsOf(const char* message)
    {
        m_stats.clearCallStats();
        m_stats.countCallRecords(gbk(message));
        return counts();
    }

    QDate m_date{2019, 10, 8};
    test::FakeMessageBoxes m_boxes;
    // Declared last because its initialiser uses m_boxes, and members are set up in declaration
    // order. The date callback reads m_date at each call, and the empty third callback means
    // nothing happens in the middle of a count.
    CallStats m_stats{[this] { return m_date; }, m_boxes, [] {}};
};

struct DurationCase {
    const char* duration;
    Counts counts;
};

} // namespace

TEST_F(CallStatsTest, WritesTheChosenDateWithTwoDigitMonthAndDay)
{
    EXPECT_EQ(m_stats.chosenDateText(), Text("2019-10-08"));
    m_date = QDate(2020, 3, 5);
    EXPECT_EQ(m_stats.chosenDateText(), Text("2020-03-05"));
}

TEST_F(CallStatsTest, CountsEachDatedRecordByItsDuration)
{
    // Fractions are cut off before the limits apply: 119.9 becomes 119 and misses over120, while
    // 0.5 and -0.9 become 0 and count as not connected. Text without a number is 0 too. A negative
    // whole duration such as -3 raises the first total only.
    const std::vector<DurationCase> cases = {
        {"0", {1, 1, 0, 0}},
        {"89", {1, 0, 0, 0}},
        {"90", {1, 0, 1, 0}},
        {"119.9", {1, 0, 1, 0}},
        {"120", {1, 0, 1, 1}},
        {"0.5", {1, 1, 0, 0}},
        {"-3", {1, 0, 0, 0}},
        {"-0.9", {1, 1, 0, 0}},
        {"   95", {1, 0, 1, 0}},
        {"１２５", {1, 0, 1, 1}},
        {"\u3000９５", {1, 0, 1, 0}},
        {"abc", {1, 1, 0, 0}},
        {"", {1, 1, 0, 0}},
        {"95\r\n", {1, 0, 1, 0}},
        {"1.2e2", {1, 0, 1, 1}},
        // Beyond 32 bits the duration saturates.
        {"99999999999", {1, 0, 1, 1}},
        {"1e400", {1, 0, 1, 1}},
        {"-99999999999", {1, 0, 0, 0}},
        {"-1e400", {1, 0, 0, 0}},
    };
    for (const DurationCase& c : cases) {
        SCOPED_TRACE(c.duration);
        const std::string message = std::string("呼出13800138000,2019-10-08 10:00:00,") + c.duration;
        EXPECT_EQ(countsOf(message.c_str()), c.counts);
    }
}

TEST_F(CallStatsTest, CutsRecordsBetweenOutAndCall)
{
    // The date must appear exactly as chosenDateText writes it, so 2019-10-8 does not match, but
    // it may stand anywhere in the record, as in x2019-10-0812. In the last row the record of
    // 10-07 is skipped; 0, 95 and 130 give {3, 1, 2, 1}.
    const std::vector<std::pair<const char*, Counts>> cases = {
        {"呼出138,2019-10-8 10:00,95", {0, 0, 0, 0}},
        {"呼出138,x2019-10-0812,95", {1, 0, 1, 0}},
        // No comma: the duration is the number the record begins with.
        {"呼出2019-10-08 10:00 138", {1, 0, 1, 1}},
        // A 呼 ends the record; what follows it up to the next 出 is no record.
        {"呼出a,2019-10-08,95呼x,2019-10-08,0", {1, 0, 1, 0}},
        {"呼出2019-10-08出,100", {1, 0, 1, 0}},
        // A 出 before the first 呼出 starts a record of its own.
        {"出2019-10-08,0呼出2019-10-08,95", {2, 1, 1, 0}},
        {"记录\r\n呼出a,2019-10-08,0", {1, 1, 0, 0}},
        {"呼出呼出  呼出", {0, 0, 0, 0}},
        {"呼出a,2019-10-08,0\r\n呼出b,2019-10-08,95\r\n呼出c,2019-10-07,120\r\n呼出d,2019-10-08,130", {3, 1, 2, 1}},
    };
    for (const auto& [message, expected] : cases) {
        SCOPED_TRACE(message);
        EXPECT_EQ(countsOf(message), expected);
    }
}

TEST_F(CallStatsTest, AddsUpUntilCleared)
{
    m_stats.countCallRecords(gbk("呼出a,2019-10-08,130"));
    m_stats.countCallRecords(gbk("呼出a,2019-10-08,130"));
    EXPECT_EQ(counts(), (Counts{2, 0, 2, 2}));
    // Records are matched against the date the box shows when they arrive.
    m_date = QDate(2019, 10, 9);
    m_stats.countCallRecords(gbk("呼出a,2019-10-08,130呼出b,2019-10-09,0"));
    EXPECT_EQ(counts(), (Counts{3, 1, 2, 2}));
    m_stats.clearCallStats();
    EXPECT_EQ(counts(), (Counts{0, 0, 0, 0}));
}

TEST_F(CallStatsTest, ReportShowsFourLinesUnderTheDateTitle)
{
    m_stats.showCallStatsReport();
    // 0 is not connected, 95 and 300 are over 90, 300 is also over 120, and -120 raises only the
    // first total: {4, 1, 2, 1}.
    m_stats.countCallRecords(gbk("呼出a,2019-10-08,0呼出b,2019-10-08,95呼出c,2019-10-08,-120呼出d,2019-10-08,300"));
    // The date changes after the records are counted: the second title follows the new date, while
    // the totals stay.
    m_date = QDate(2020, 3, 5);
    m_stats.showCallStatsReport();
    m_stats.showCallStatsReport();

    ASSERT_EQ(m_boxes.boxes.size(), 3);
    EXPECT_EQ(m_boxes.boxes[0].text,
              QStringLiteral("总拨出电话：0\r\n未接通数：0\r\n大于90秒数：0\r\n大于120秒数：0"));
    EXPECT_EQ(m_boxes.boxes[0].title, QStringLiteral("2019年10月8日通话数统计："));
    EXPECT_EQ(m_boxes.boxes[1].text,
              QStringLiteral("总拨出电话：4\r\n未接通数：1\r\n大于90秒数：2\r\n大于120秒数：1"));
    EXPECT_EQ(m_boxes.boxes[1].title, QStringLiteral("2020年3月5日通话数统计："));
    EXPECT_EQ(m_boxes.boxes[2].text, m_boxes.boxes[1].text);
    EXPECT_EQ(counts(), (Counts{4, 1, 2, 1}));
}
