/*
 * Checks the operations on GBK texts: searching, cutting, trimming, replacing and converting to
 * and from numbers. Positions are bytes counted from 1, but searches walk whole characters, so a
 * second byte that looks like ASCII is no match. Most tests run a table of cases through one
 * function, with a trace that names the failing case. The last test switches the process locale
 * and has to put it back.
 */
#include "platform/text/text_convert.h"
#include "platform/text/text_edit.h"
#include "platform/text/text_search.h"
#include "tests/platform/text/text_printing.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <vector>

using namespace quorvel;

TEST(Text, EndsAtTheFirstZeroByte)
{
    // The length is passed explicitly, as QByteArray would otherwise stop at the zero byte itself
    // and the test would prove nothing.
    EXPECT_EQ(Text(QByteArray("ab\0cd", 5)), Text("ab"));
    EXPECT_EQ(toText(QByteArray("\0x", 2)), Text());
    EXPECT_EQ(toText(QByteArray("\xBB\xD6\xB8\xB4\0junk", 9)), gbk("恢复"));
    EXPECT_EQ(gbk("呼出 ab") + Text("c"), Text("\xBA\xF4\xB3\xF6 abc"));
}

struct FindCase {
    const char* text;
    const char* what;
    // Counted from 1; the table for textFindLast leaves it at 0, since that function takes no
    // start.
    qsizetype start;
    bool ignoreCase;
    qsizetype found;
};

TEST(TextFind, WalksWholeCharacters)
{
    // A start below 1 searches from the beginning. "[" and "{" differ by 0x20 just as "A" and "a"
    // do, so folding by that bit alone would wrongly match them.
    const std::vector<FindCase> cases = {
        {"abc", "b", 1, false, 2},
        {"abc", "B", 1, false, -1},
        {"abc", "B", 1, true, 2},
        {"abc", "a", -5, false, 1},
        {"abc", "c", 4, false, -1},
        {"abc", "bc", 2, false, 2},
        {"abc", "cd", 1, false, -1},
        // The 0x7C inside D5 7C is no "|"; starting on it makes it one.
        {"\xD5\x7C\x7C", "|", 1, false, 3},
        {"\xD5\x7C\x7C", "|", 2, false, 2},
        // A lead byte swallows an ASCII byte after it.
        {"a\xB0"
         "b",
         "b", 1, false, -1},
        // Only A-Z fold, in any byte of the comparison.
        {"\xC0", "\xE0", 1, true, -1},
        {"\xB0\x41", "\xB0\x61", 1, true, 1},
        {"\xB0\x41", "\xB0\x61", 1, false, -1},
        {"x[y", "{", 1, true, -1},
        // Empty what: 1 while the range holds a byte, whatever the start.
        {"abc", "", 1, false, 1},
        {"abc", "", 3, false, 1},
        {"abc", "", 4, false, -1},
        {"", "", 1, false, -1},
        {"", "a", 1, false, -1},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " / " << c.what << " from " << c.start);
        EXPECT_EQ(textFind(Text(c.text), Text(c.what), c.start, c.ignoreCase), c.found);
    }
}

TEST(TextFindLast, GivesTheLastCharacterAlignedMatch)
{
    // In D5 7C 7C 61 the first 7C belongs to the character before it, so the match is byte 3.
    // Searching backwards for the bare byte could not tell the two apart.
    const std::vector<FindCase> cases = {
        {"|a|b|", "|", 0, false, 5},
        {"\xD5\x7C"
         "a",
         "|", 0, false, -1},
        {"\xD5\x7C\x7C"
         "a",
         "|", 0, false, 3},
        {"aXbx", "x", 0, false, 4},
        {"aXb", "x", 0, true, 2},
        {"aXb", "x", 0, false, -1},
        {"abc", "", 0, false, 1},
        {"", "", 0, false, -1},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " / " << c.what);
        EXPECT_EQ(textFindLast(Text(c.text), Text(c.what), c.ignoreCase), c.found);
    }
}

TEST(TextCuts, CountBytesFromOneBasedPositions)
{
    const Text abc("abc");
    EXPECT_EQ(textMid(abc, 2, 1), Text("b"));
    EXPECT_EQ(textMid(abc, 2, 99), Text("bc"));
    EXPECT_EQ(textMid(abc, 3, 1), Text("c"));
    EXPECT_EQ(textMid(abc, 4, 1), Text());
    // Position 0 gives an empty text and is not moved up to 1, unlike a low start in textFind. A
    // length beyond the end is merely cut short.
    EXPECT_EQ(textMid(abc, 0, 2), Text());
    EXPECT_EQ(textMid(abc, 1, 0), Text());
    EXPECT_EQ(textMid(abc, 1, -1), Text());
    EXPECT_EQ(textRight(abc, 2), Text("bc"));
    EXPECT_EQ(textRight(abc, 3), abc);
    EXPECT_EQ(textRight(abc, 9), abc);
    EXPECT_EQ(textRight(abc, 0), Text());
    EXPECT_EQ(textRight(abc, -2), Text());
}

TEST(TextSpaces, AreTheAsciiAndTheFullWidthSpaceOnCharacterStarts)
{
    // Tabs and line ends stay. In B0 A1 A1 A1 the first two bytes are one character and the last
    // two a full-width space, so B0 A1 remains. Some literals are split because a hex escape would
    // swallow a following letter such as "a".
    const std::vector<std::pair<const char*, const char*>> trims = {
        {" a ", "a"},
        {"\xA1\xA1"
         "a b\xA1\xA1 ",
         "a b"},
        {"\ta \r\n", "\ta \r\n"},
        {"   ", ""},
        {"", ""},
        // B0 A1 is a character, so the A1 after it stands alone: no space.
        {"\xB0\xA1\xA1", "\xB0\xA1\xA1"},
        {"\xB0\xA1\xA1\xA1", "\xB0\xA1"},
        {"\xB0\x20", "\xB0\x20"},
        {"a\xA1", "a\xA1"},
    };
    for (const auto& [in, out] : trims) {
        SCOPED_TRACE(in);
        EXPECT_EQ(textTrim(Text(in)), Text(out));
    }
    EXPECT_EQ(textRemoveSpaces(Text(" a b\xA1\xA1"
                                    "c\t")),
              Text("abc\t"));
    // The 0x20 after B0 is the second byte of a character and stays, while the free-standing space
    // after x goes.
    EXPECT_EQ(textRemoveSpaces(Text("\xB0\x20x \xB0\xA1\xA1\xA1")), Text("\xB0\x20x\xB0\xA1"));
    EXPECT_EQ(textRemoveSpaces(Text("\xA1\xA1 ")), Text());
}

struct ReplaceCase {
    const char* text;
    const char* what;
    const char* replacement;
    qsizetype start;
    // An upper bound on replacements: 0 changes nothing, and kEveryMatch sets no bound.
    qsizetype count;
    // The opposite sense of the ignoreCase flag that textFind takes.
    bool caseSensitive;
    const char* result;
};

TEST(TextReplace, ReplacesCharacterAlignedMatches)
{
    // Matches do not overlap: in "aaa" the first "aa" becomes "b" and the search goes on behind
    // it, giving "ba". Text before the start is kept, and an empty search text changes nothing,
    // although textFind does report a position for one.
    const std::vector<ReplaceCase> cases = {
        {"aXbx", "x", "", 1, kEveryMatch, false, "ab"},
        {"aXbx", "x", "", 1, kEveryMatch, true, "aXb"},
        {"aaa", "a", "b", 2, kEveryMatch, true, "abb"},
        {"aaa", "a", "b", 1, 1, true, "baa"},
        {"aaa", "a", "b", 1, 0, true, "aaa"},
        {"aaa", "a", "b", 9, kEveryMatch, true, "aaa"},
        {"aaa", "aa", "b", 1, kEveryMatch, true, "ba"},
        {"\xD5\x7C\x7C", "|", "-", 1, kEveryMatch, true, "\xD5\x7C-"},
        {"", "a", "b", 1, kEveryMatch, true, ""},
        {"abc", "", "x", 1, kEveryMatch, true, "abc"},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " / " << c.what << " from " << c.start);
        EXPECT_EQ(textReplace(Text(c.text), Text(c.what), Text(c.replacement), c.start, c.count, c.caseSensitive),
                  Text(c.result));
    }
}

TEST(ToText, WritesNumbers)
{
    EXPECT_EQ(toText(0), Text("0"));
    EXPECT_EQ(toText(-7), Text("-7"));
    // This is one beyond 2 to the power of 53 in size, which a double cannot hold, so a detour
    // through double would change the last digit.
    EXPECT_EQ(toText(qint64(-9007199254740993)), Text("-9007199254740993"));
    EXPECT_EQ(toText(qsizetype(12)), Text("12"));
    EXPECT_EQ(toText(3.0), Text("3"));
    EXPECT_EQ(toText(-5.0), Text("-5"));
    EXPECT_EQ(toText(0.5), Text("0.5"));
    // Doubles keep 13 significant digits, so the 15-digit whole number below switches to exponent
    // form and loses its last two.
    EXPECT_EQ(toText(1.0 / 3), Text("0.3333333333333"));
    EXPECT_EQ(toText(123456789012345.0), Text("1.234567890123e+14"));
    EXPECT_EQ(toText(1e20), Text("1e+20"));
}

struct NumberCase {
    const char* text;
    double value;
};

TEST(ToNumber, ReadsTheNumberATextBeginsWith)
{
    const double inf = HUGE_VAL;
    // Reading stops at the first byte that does not fit, and an exponent without digits is
    // dropped: "1e+" gives 1. D works as an exponent letter like E. Full-width forms are A3 and
    // the ASCII code plus 0x80, so A3 B1 is "1" (0x31 + 0x80).
    const std::vector<NumberCase> cases = {
        {"0", 0},
        {"89", 89},
        {"119.9", 119.9},
        {"-3", -3},
        {"+4", 4},
        {"  35", 35},
        {"\t\r\n\v\f7", 7},
        {"5.", 5},
        {".5", 0.5},
        {".", 0},
        {"-", 0},
        {"", 0},
        {"abc", 0},
        {"1,5", 1},
        {"3\xBA\xF4", 3},
        {"1e3", 1000},
        {"1E3", 1000},
        {"1d3", 1000},
        {"1D-2", 0.01},
        {"2e+2", 200},
        {"1e", 1},
        {"1e+", 1},
        {"1ex", 1},
        {"0x10", 0},
        {"inf", 0},
        {"nan", 0},
        {"1e400", inf},
        {"-1e400", -inf},
        {"1e-400", 0},
        // Full-width digits, sign, point and space read as ASCII ones.
        {"\xA3\xB1\xA3\xB2\xA3\xB0", 120},
        {"\xA3\xAD\xA3\xB5", -5},
        {"\xA3\xB1\xA3\xAE\xA3\xB5", 1.5},
        {"\xA1\xA1\xA1\xA1"
         "42",
         42},
        {"\xA3\xB1\xA3\xC5\xA3\xB2", 100},
        // A3 B1 is "1" only on a character start.
        {"\xB0\xA3\xB1", 0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toNumber(Text(c.text)), c.value);
    }
}

TEST(ToNumber, IgnoresTheProcessLocale)
{
    const char* const previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the string it returned.
    const std::string saved = previous ? previous : "C";
    // The second locale is tried only if the first is missing. A failed call leaves the locale
    // unchanged, so skipping needs no restoring.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(toNumber(Text("119.9")), 119.9);
    EXPECT_EQ(toText(0.5), Text("0.5"));
    // Restores the locale for later tests in the same process; the checks above are non-fatal, so
    // a failed one still reaches this line.
    std::setlocale(LC_NUMERIC, saved.c_str());
}
