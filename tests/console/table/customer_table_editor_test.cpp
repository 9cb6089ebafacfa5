/*
 * Checks how the table editor lays out fresh empty rows for a requested count, and how an outcome
 * button fills in a follow-up. The tests set texts on the fake view and cells in the table, call
 * the editor directly, then read back the table, the grid width, the batch timer and the boxes
 * shown. The generate tests begin with the batch timer running, so an interval of 0 afterwards
 * shows that the click stopped it. The outcome tests begin with a chosen follow-up column, because
 * its empty cells decide which row is written.
 */
#include "tests/support/console_fixture.h"

namespace quorvel::test {
namespace {

class GenerateTest : public ConsoleFixture {
protected:
    // A running batch and a table with texts in it, to see what a generate keeps.
    void SetUp() override
    {
        fillTable({{QStringLiteral("甲"), QStringLiteral("111"), QStringLiteral("占线"), QStringLiteral(">>>")},
                   {QStringLiteral("乙"), QStringLiteral("222"), QString(), QString()}});
        // One step by hand sets the timer to 500 with no phone connected. If it did not, the later
        // checks for 0 would prove nothing, so the ASSERT ends the test here.
        console.batchDialer().batchDialStep();
        ASSERT_EQ(batchInterval(), 500);
    }
    void generate(const QString& count)
    {
        view.editSetText(EditId::RowCount, count);
        console.tableEditor().onGenerateClicked();
    }
    // Row 0 is compared with the header texts on its own, so a generate that wiped the header
    // along with the data rows would fail too.
    bool onlyHeaderTextsAndEmptyRows()
    {
        const CustomerTable& table = console.table();
        for (int r = 1; r < table.gridGetRowCount(); ++r)
            for (int c = 0; c < kCustomerColumnCount; ++c)
                if (!table.gridGetCell(r, c).isEmpty())
                    return false;
        for (int c = 0; c < kCustomerColumnCount; ++c)
            if (table.gridGetCell(0, c) != kColumnHeaderTexts()[c])
                return false;
        return true;
    }
};

// dataRows leaves out the header, which the grid counts as a row: 20 here means a grid row count
// of 21.
struct AcceptedCount {
    const char* text;
    int dataRows;
    int gridWidth;
};

class GenerateAccepted : public GenerateTest, public ::testing::WithParamInterface<AcceptedCount> {};

TEST_P(GenerateAccepted, EmptiesTheTableAndGivesItTheRowsAndWidth)
{
    const AcceptedCount c = GetParam();
    generate(QString::fromUtf8(c.text));
    EXPECT_EQ(batchInterval(), 0);
    EXPECT_EQ(console.table().gridGetRowCount(), c.dataRows + 1);
    EXPECT_EQ(view.gridGetWidth(), c.gridWidth);
    EXPECT_TRUE(onlyHeaderTextsAndEmptyRows());
    EXPECT_TRUE(fakes.boxes.boxes.isEmpty());
}

// Both ends of the range are accepted, 10 and 1000000. The grid widens by 16 between 20 and 21
// rows. " 15.9abc" gives 15 rows: the blank is skipped, reading stops at the letters and the
// fraction is dropped. "1e2" is read with its exponent, as 100.
INSTANTIATE_TEST_SUITE_P(Counts, GenerateAccepted,
                         ::testing::Values(AcceptedCount{"20", 20, 224}, AcceptedCount{"21", 21, 240},
                                           AcceptedCount{"10", 10, 224}, AcceptedCount{" 15.9abc", 15, 224},
                                           AcceptedCount{"1e2", 100, 240}, AcceptedCount{"1000000", 1000000, 240}));

struct RefusedCount {
    const char* text;
    const char* box;
};

class GenerateRefused : public GenerateTest, public ::testing::WithParamInterface<RefusedCount> {};

TEST_P(GenerateRefused, ShowsTheBoxAndLeavesTheTable)
{
    const RefusedCount c = GetParam();
    generate(QString::fromUtf8(c.text));
    // The batch stops even though the count is refused and the table stays.
    EXPECT_EQ(batchInterval(), 0);
    EXPECT_EQ(console.table().gridGetRowCount(), 3);
    EXPECT_EQ(status(1), QStringLiteral(">>>"));
    EXPECT_EQ(console.table().gridGetCell(2, CustomerColumn::ContactNumber), QStringLiteral("222"));
    // Accepted counts give 224 or 240, so 424 shows that the width was not touched either.
    EXPECT_EQ(view.gridGetWidth(), 424);
    ASSERT_EQ(fakes.boxes.boxes.size(), 1);
    EXPECT_EQ(fakes.boxes.boxes[0].text, QString::fromUtf8(c.box));
    EXPECT_EQ(fakes.boxes.boxes[0].title, QStringLiteral("提示："));
    EXPECT_EQ(fakes.boxes.boxes[0].icon, MessageBoxes::Icon::None);
    // Closing the box does not start the batch again.
    fakes.boxes.closeOldest();
    EXPECT_EQ(batchInterval(), 0);
}

// Texts without a leading number count as 0 and get the lower-limit box. "9.9999" is refused
// because it is not rounded up to 10. "99999999999" does not fit a 32-bit int and "1e999"
// overflows a double, yet both must get the upper-limit box instead of wrapping to a small count.
INSTANTIATE_TEST_SUITE_P(
    Counts, GenerateRefused,
    ::testing::Values(RefusedCount{"9", "生成行数不要小于10"}, RefusedCount{"0", "生成行数不要小于10"},
                      RefusedCount{"", "生成行数不要小于10"}, RefusedCount{"-20", "生成行数不要小于10"},
                      RefusedCount{"abc", "生成行数不要小于10"}, RefusedCount{"9.9999", "生成行数不要小于10"},
                      RefusedCount{"1000001", "生成行数不要大于1000000"},
                      RefusedCount{"99999999999", "生成行数不要大于1000000"},
                      RefusedCount{"1e999", "生成行数不要大于1000000"}));

TEST_F(GenerateTest, SecondGenerateEmptiesEveryCellOfTheSameRows)
{
    generate(QStringLiteral("20"));
    // Setting an unchanged row count keeps the cell texts, so generating 20 rows twice must clear
    // them explicitly. Row 20 is the last one, which catches a loop that ends a row early.
    console.table().gridSetCell(5, CustomerColumn::FollowUp, QStringLiteral("停机"));
    console.table().gridSetCell(20, CustomerColumn::Status, QStringLiteral("×"));
    generate(QStringLiteral("20"));
    EXPECT_EQ(console.table().gridGetRowCount(), 21);
    EXPECT_TRUE(onlyHeaderTextsAndEmptyRows());
}

class OutcomeTest : public ConsoleFixture {
protected:
    void setFollowUps(const QStringList& followUps)
    {
        QList<QStringList> rows;
        for (const QString& f : followUps)
            rows.append({QString(), QString(), f, QString()});
        fillTable(rows);
    }
    QStringList followUps()
    {
        QStringList out;
        for (int r = 1; r < console.table().gridGetRowCount(); ++r)
            out << console.table().gridGetCell(r, CustomerColumn::FollowUp);
        return out;
    }
};

TEST_F(OutcomeTest, EachButtonWritesItsCaptionIntoTheFirstEmptyFollowUp)
{
    const char* const texts[9] = {"不需要", "占线", "未接听", "停机", "非本人", "人在忙", "其他", "空号", "关机"};
    for (int n = 1; n <= 9; ++n) {
        // The table is refilled for each button, so every click meets the same gap in row 2. Row 4
        // is empty as well and must stay so: one click fills one row.
        setFollowUps({QStringLiteral("占线"), QString(), QStringLiteral("停机"), QString()});
        console.tableEditor().onOutcomeKeyClicked(n);
        EXPECT_EQ(followUps(), QStringList({QStringLiteral("占线"), QString::fromUtf8(texts[n - 1]),
                                            QStringLiteral("停机"), QString()}))
            << n;
    }
}

TEST_F(OutcomeTest, LaterClicksGoToLaterRowsPassingOverFilledOnes)
{
    // Row 3 holds a single blank, which counts as filled. Key 9 therefore writes row 2 and key 1
    // goes on to row 4.
    setFollowUps({QStringLiteral("占线"), QString(), QStringLiteral(" "), QString()});
    console.tableEditor().onOutcomeKeyClicked(9);
    console.tableEditor().onOutcomeKeyClicked(1);
    EXPECT_EQ(followUps(), QStringList({QStringLiteral("占线"), QStringLiteral("关机"), QStringLiteral(" "),
                                        QStringLiteral("不需要")}));
    // Every row filled: nothing changes and nothing is shown.
    console.tableEditor().onOutcomeKeyClicked(2);
    EXPECT_EQ(followUps().last(), QStringLiteral("不需要"));
    EXPECT_TRUE(fakes.boxes.boxes.isEmpty());
}

TEST_F(OutcomeTest, OnlyTheFollowUpColumnDecidesAndTheHeaderIsNeverWritten)
{
    // Row 1 has a follow-up and an empty status, row 2 the reverse. Choosing by status or by name
    // would give a different result from choosing by follow-up.
    fillTable({{QStringLiteral("甲"), QStringLiteral("111"), QStringLiteral("x"), QString()},
               {QString(), QString(), QString(), QStringLiteral(">>>")}});
    console.tableEditor().markFollowUp(QStringLiteral("其他"));
    EXPECT_EQ(followUps(), QStringList({QStringLiteral("x"), QStringLiteral("其他")}));

    // With only the header left there is no row to write, and none is added.
    fillTable({});
    console.tableEditor().markFollowUp(QStringLiteral("其他"));
    EXPECT_EQ(console.table().gridGetRowCount(), 1);
    EXPECT_EQ(console.table().gridGetCell(0, CustomerColumn::FollowUp), QStringLiteral("跟进记录"));
}

TEST_F(OutcomeTest, ReadsTheCaptionAtTheMomentOfTheClick)
{
    setFollowUps({QString()});
    view.captions[ButtonId::Outcome4] = QStringLiteral("回访 🙂");
    console.tableEditor().onOutcomeKeyClicked(4);
    EXPECT_EQ(followUps(), QStringList({QStringLiteral("回访 🙂")}));
}

} // namespace
} // namespace quorvel::test
