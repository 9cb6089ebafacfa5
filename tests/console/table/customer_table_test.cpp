#include "console/table/customer_table.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

using namespace quorvel;

TEST(CustomerTable, RowCountRules)
{
    CustomerTable t;
    QAbstractItemModelTester tester(&t, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(t.gridGetRowCount(), 1);
    t.gridSetRowCount(4);
    t.gridSetCell(1, 0, QStringLiteral("a"));
    t.gridSetCell(3, 3, QStringLiteral(">>>"));
    const struct {
        int set;
        int expected;
    } cases[] = {{0, 4}, {-3, 4}, {4, 4}, {6, 6}, {2, 2}, {1, 1}};
    for (const auto& c : cases) {
        t.gridSetRowCount(c.set);
        EXPECT_EQ(t.gridGetRowCount(), c.expected) << c.set;
    }
    t.gridSetRowCount(4);
    EXPECT_EQ(t.gridGetCell(1, 0), QString()) << "deleted rows take their texts with them";
    EXPECT_EQ(t.gridGetCell(3, 3), QString());
}

TEST(CustomerTable, CellsOutsideAreLeftAloneAndTextIsKeptExactly)
{
    CustomerTable t;
    t.gridSetRowCount(3);
    t.gridSetCell(5, 0, QStringLiteral("x"));
    t.gridSetCell(1, 4, QStringLiteral("x"));
    t.gridSetCell(-1, 0, QStringLiteral("x"));
    EXPECT_EQ(t.gridGetCell(5, 0), QString());
    t.gridSetCell(2, 1, QStringLiteral(" 0138\t\u3000𠀀"));
    EXPECT_EQ(t.gridGetCell(2, 1), QStringLiteral(" 0138\t\u3000𠀀"));
    t.gridSetCell(0, 0, QStringLiteral("名称"));
    EXPECT_EQ(t.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("名称"));
    EXPECT_EQ(t.rowCount(), 2) << "the header is not a model row";
}

TEST(CustomerTable, AlignmentIsClippedToTheGrid)
{
    CustomerTable t;
    t.gridSetRowCount(3);
    t.gridSetAlignment(0, 0, 99, 1, CustomerTable::Alignment::Centre);
    EXPECT_EQ(t.gridGetAlignment(2, 1), CustomerTable::Alignment::Centre);
    EXPECT_EQ(t.gridGetAlignment(2, 2), CustomerTable::Alignment::Default);
    t.gridSetAlignment(1, 3, 1, 9, CustomerTable::Alignment(7));
    EXPECT_EQ(t.gridGetAlignment(1, 3), CustomerTable::Alignment::Left) << "an unknown value is left";
    t.gridSetAlignment(5, 0, 9, 3, CustomerTable::Alignment::Right);
    EXPECT_EQ(t.gridGetAlignment(5, 0), CustomerTable::Alignment::Default)
        << "a range starting outside changes nothing";
    t.gridSetRowCount(1);
    t.gridSetRowCount(3);
    EXPECT_EQ(t.gridGetAlignment(2, 1), CustomerTable::Alignment::Default) << "new rows have the default alignment";
}

// Batched growth: the table is exact at every step, views learn of the rows
// in a few inserts, and removals that cross what the views know stay
// consistent for them (the tester checks every signal against rowCount()).
TEST(CustomerTable, BatchedGrowthKeepsTheTableExactAndTellsViewsInBatches)
{
    CustomerTable t;
    QAbstractItemModelTester tester(&t, QAbstractItemModelTester::FailureReportingMode::Fatal);
    int inserts = 0;
    QObject::connect(&t, &QAbstractItemModel::rowsInserted, &t, [&] { ++inserts; });
    int changedPending = 0;
    QObject::connect(&t, &QAbstractItemModel::dataChanged, &t,
                     [&](const QModelIndex& i) { changedPending += i.row() >= t.rowCount(); });

    t.beginBatchedGrowth();
    t.beginBatchedGrowth(); // nested
    constexpr int kRows = 3 * CustomerTable::kAnnounceRows + 100;
    for (int r = 1; r <= kRows; ++r) {
        t.gridSetRowCount(r + 1);
        t.gridSetCell(r, 0, QString::number(r));
        ASSERT_EQ(t.gridGetRowCount(), r + 1);
        ASSERT_EQ(t.gridGetCell(r, 0), QString::number(r));
        ASSERT_LE(t.rowCount(), r);
    }
    // Batches come every few thousand rows or tens of milliseconds: far
    // fewer than one a row, however slow the machine.
    EXPECT_LT(inserts, kRows / 10) << "one insert a row";
    EXPECT_EQ(changedPending, 0) << "a row the views do not know of changed for them";

    // Cut to fewer rows than are stored but no fewer than the views know,
    // then below what they know: the tester checks each against rowCount().
    t.announcePendingRows();
    EXPECT_EQ(t.rowCount(), kRows);
    t.gridSetRowCount(kRows + 4);
    t.gridSetAlignment(kRows + 3, 0, kRows + 3, 3, CustomerTable::Alignment::Right);
    t.gridSetRowCount(kRows + 2);
    EXPECT_EQ(t.gridGetRowCount(), kRows + 2);
    EXPECT_LE(t.rowCount(), kRows + 1);
    EXPECT_EQ(t.gridGetAlignment(kRows + 3, 0), CustomerTable::Alignment::Default);
    t.gridSetRowCount(11);
    EXPECT_EQ(t.gridGetRowCount(), 11);
    EXPECT_EQ(t.rowCount(), 10);
    t.gridSetRowCount(30);
    t.gridSetCell(29, 1, QStringLiteral("last"));
    t.endBatchedGrowth();
    t.endBatchedGrowth();
    EXPECT_EQ(t.rowCount(), 29);
    EXPECT_EQ(t.data(t.index(28, 1), Qt::DisplayRole).toString(), QStringLiteral("last"));
    EXPECT_EQ(t.data(t.index(9, 0), Qt::DisplayRole).toString(), QStringLiteral("10"));

    // Outside a batch every growth is announced at once.
    t.gridSetRowCount(31);
    EXPECT_EQ(t.rowCount(), 30);
}
