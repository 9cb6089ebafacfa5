// The count box is read as the text layer's toNumber reads a text.
#include "platform/text/text.h"
#include "platform/text/text_convert.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel {
namespace {

struct NumberCase {
    const char* text;
    double value;
};

class RowCountNumber : public ::testing::TestWithParam<NumberCase> {};

// The comparison is exact, which holds because each expected literal is the double nearest to the
// same decimal text.
TEST_P(RowCountNumber, ReadsTheNumberTheTextBeginsWith)
{
    const NumberCase c = GetParam();
    EXPECT_EQ(toNumber(Text::fromUnicode(QString::fromUtf8(c.text))), c.value) << c.text;
}

// Reading stops at the first character that cannot continue the number: "12-3" gives 12 and "0x10"
// gives 0. An exponent without digits is dropped, so "2e-" is 2. The letter d also marks an
// exponent, making "2d1" 20. Full-width digits and the ideographic space read like their ASCII
// forms, while "inf" and "nan" are plain words and give 0.
INSTANTIATE_TEST_SUITE_P(Texts, RowCountNumber,
                         ::testing::Values(NumberCase{"20", 20}, NumberCase{"", 0}, NumberCase{"abc", 0},
                                           NumberCase{"-", 0}, NumberCase{"-5", -5}, NumberCase{"+12", 12},
                                           NumberCase{"  \t15", 15}, NumberCase{"15abc", 15},
                                           NumberCase{"12-3", 12}, NumberCase{"9.99", 9.99}, NumberCase{".5", 0.5},
                                           NumberCase{"5.", 5}, NumberCase{".", 0}, NumberCase{"1e3", 1000},
                                           NumberCase{"1E+2x", 100}, NumberCase{"2e", 2}, NumberCase{"2e-", 2},
                                           NumberCase{"0x10", 0}, NumberCase{"inf", 0}, NumberCase{"nan", 0},
                                           NumberCase{"１２", 12}, NumberCase{"　12", 12}, NumberCase{"2d1", 20},
                                           NumberCase{"1e-400", 0}));

// An infinity still compares as larger than any limit, so a caller can refuse it by range.
// 99999999999 is below 2^53 and therefore exact.
TEST(RowCountNumberLimits, OverflowGivesAnInfinityOfItsSign)
{
    EXPECT_TRUE(std::isinf(toNumber(Text::fromUnicode(QStringLiteral("1e999")))));
    EXPECT_GT(toNumber(Text::fromUnicode(QStringLiteral("1e999"))), 0);
    EXPECT_LT(toNumber(Text::fromUnicode(QStringLiteral("-1e999"))), 0);
    EXPECT_EQ(toNumber(Text::fromUnicode(QStringLiteral("99999999999"))), 99999999999.0);
}

} // namespace
} // namespace quorvel
