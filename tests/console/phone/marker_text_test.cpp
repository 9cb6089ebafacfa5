/*
 * Checks the three ways of cutting text at markers: textBetween takes the first piece between two
 * markers, tailBetween takes what follows the last left marker, and collectBetween gathers every
 * piece into a list. The tables give text, markers, options and the expected result, and the
 * literals are turned from UTF-8 into GBK before the call. Matching has to respect two-byte
 * characters, so some rows hand over raw GBK bytes. The collect tests also count the yields, the
 * points in a scan where other work may run.
 */
#include "console/phone/marker_text.h"

#include "tests/platform/text/text_printing.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

using namespace quorvel;

namespace {

// Raw literals are already GBK; converting them as UTF-8 would destroy the bytes under test.
Text bytesOrGbk(const char* s, bool raw)
{
    return raw ? Text(s) : gbk(s);
}

constexpr CaseMatching kExact = CaseMatching::Exact;
constexpr CaseMatching kIgnore = CaseMatching::IgnoreCase;

struct BetweenCase {
    const char* text;
    const char* left;
    const char* right;
    // Counts bytes from 1. Zero and negative values act like the start of the text, as the row
    // with -4 shows.
    qsizetype startPos;
    CaseMatching caseMatching;
    const char* result;
    bool raw = false; // the literals are GBK bytes, not UTF-8
};

} // namespace

TEST(TextBetween, TakesTheTextBetweenTheFirstMarkers)
{
    // The right marker is looked for only after the end of the left one, so ab and bc share no b:
    // abc gives nothing and abcbc gives c. In D5 7C the second byte looks like | but belongs to a
    // character, so it is no marker, unless the start position 2 lands on that very byte. With an
    // empty left marker the piece begins at the start of the text, even from position 3. In a
    // marker, #引号 stands for a double quote.
    const std::vector<BetweenCase> cases = {
        {"", "{", "}", 0, kExact, ""},
        {"{x}", "{", "}", 0, kExact, "x"},
        {"ab", "a", "b", 0, kExact, ""},
        {"a{b", "{", "}", 0, kExact, ""},
        {"}a{", "{", "}", 0, kExact, ""},
        {"{ x }", "{", "}", 0, kExact, " x "},
        {"abc", "ab", "bc", 0, kExact, ""},
        {"abcbc", "ab", "bc", 0, kExact, "c"},
        {"|a|b|", "|", "|", 0, kExact, "a"},
        {"{a}{b}", "{", "}", 2, kExact, "b"},
        {"{a}{b}", "{", "}", -4, kExact, "a"},
        {"Start1End", "start", "end", 0, kExact, ""},
        {"Start1End", "start", "end", 0, kIgnore, "1"},
        {"a=\"b\"", "a=#引号", "#引号", 0, kExact, "b"},
        {"xa}b}", "", "}", 3, kExact, "xa"},
        {"xa}b}", "", "}", 6, kExact, ""},
        {"{a}", "{", "", 0, kExact, ""},
        {"\xD5\x7C\x7C\x78\x7C", "|", "|", 0, kExact, "x", true},
        {"\xD5\x7C\x78\x7C", "|", "|", 0, kExact, "", true},
        {"\xD5\x7C\x78\x7C", "|", "|", 2, kExact, "x", true},
        // The date and address texts the console cuts.
        {"-2019年10月8日", "-", "年", 0, kExact, "2019"},
        {"2019年10月8日", "年", "月", 0, kExact, "10"},
        {"2019年10月8日", "月", "日", 0, kExact, "8"},
        {"-2019年10月8日", "-", "日", 0, kExact, "2019年10月8"},
        {"-192.168.1.23:703", "-", ":", 0, kExact, "192.168.1.23"},
    };
    for (const BetweenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " | " << c.left << " | " << c.right << " from " << c.startPos);
        EXPECT_EQ(textBetween(bytesOrGbk(c.text, c.raw), gbk(c.left), gbk(c.right), c.startPos, c.caseMatching),
                  bytesOrGbk(c.result, c.raw));
    }
}

// One call of tailBetween. The search mode concerns the right marker, not the left one.
struct TailCase {
    const char* text;
    const char* left;
    const char* right;
    CaseMatching rightSearch;
    const char* result;
};

TEST(TailBetween, TakesTheTailAfterTheLastLeftMarker)
{
    // In x,5呼3呼 the tail after the last comma is 5呼3呼, and both right markers are taken out, which
    // leaves 53. Without a left marker in the text, as in 12呼, the whole text is the tail. A
    // missing or empty right marker gives an empty result.
    const std::vector<TailCase> cases = {
        {"", ",", "呼", kExact, ""},
        {"10:05,35呼", ",", "呼", kExact, "35"},
        {"a,1,2,35呼", ",", "呼", kExact, "35"},
        {"x,5呼3呼", ",", "呼", kExact, "53"},
        {"a,b", ",", "呼", kExact, ""},
        {"12呼", ",", "呼", kExact, "12"},
        {"a,呼", ",", "呼", kExact, ""},
        {"k,aXbx", ",", "x", kExact, "ab"},
        {"k,aXbx", ",", "x", kIgnore, "aXb"},
        {"a,b呼", "", "呼", kExact, "a,b"},
        {"a,b呼", ",", "", kExact, ""},
        // "#引号" is ordinary text here.
        {"a#引号b\"c", "#引号", "c", kExact, "b\""},
        // No three-byte left marker: the whole text is the tail.
        {"abcdef", "xyz", "f", kExact, "abcde"},
    };
    for (const TailCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " | " << c.left << " | " << c.right);
        EXPECT_EQ(tailBetween(gbk(c.text), gbk(c.left), gbk(c.right), c.rightSearch), gbk(c.result));
    }
}

namespace {

struct CollectCase {
    const char* name;
    const char* text;
    const char* left;
    const char* right;
    CollectOptions options;
    std::vector<const char*> pieces;
    // The number of callback runs for the whole scan: three for a pass without a length limit and
    // four for one with a limit. A final left marker without a right one adds none.
    int yields;
    bool raw = false;
};

CollectOptions withPrefix(const char* prefix)
{
    CollectOptions o;
    o.prefix = gbk(prefix);
    return o;
}

// The limit counts the kept markers as well: with 5, {ab} has four bytes and is stored, while
// {abc} has five and is not.
CollectOptions keepBoth(qsizetype maxLength = 0, const char* prefix = "")
{
    CollectOptions o;
    o.keepLeft = true;
    o.keepRight = true;
    o.maxLength = maxLength;
    o.prefix = gbk(prefix);
    return o;
}

} // namespace

TEST(CollectBetween, StoresEveryTrimmedPieceAndYieldsAfterEachPass)
{
    CollectOptions records;
    // Keeps the closing 呼 on each record, as the rows cut between 出 and 呼 expect.
    records.keepRight = true;
    CollectOptions fenced = withPrefix("<");
    fenced.suffix = gbk(">");
    CollectOptions exact;
    exact.caseMatching = CaseMatching::Exact;

    // Each scan goes on at the right marker it has just found, so one | can close a piece and open
    // the next: |a|b| gives a and b. A piece is trimmed before the prefix and suffix are added,
    // and these go inside the kept markers, so {} with prefix x becomes {x}. Kept markers alone do
    // not count as content: {} is passed over, yet its pass still yields three times. Trimming
    // takes ordinary and full-width spaces but leaves a tab.
    const std::vector<CollectCase> cases = {
        {"empty text", "", "{", "}", {}, {}, 0},
        {"no left marker", "abc", "{", "}", {}, {}, 0},
        {"left without right", "{a}{b", "{", "}", {}, {"a"}, 3},
        {"one marker on both sides", "|a|b|", "|", "|", {}, {"a", "b"}, 6},
        {"empty piece passed over", "||a|", "|", "|", {}, {"a"}, 6},
        {"spaces trimmed", "出 a 呼出\u3000呼", "出", "呼", records, {"a呼"}, 6},
        {"tab kept", "出\ta呼", "出", "呼", records, {"\ta呼"}, 3},
        {"kept markers alone", "{}", "{", "}", keepBoth(), {}, 3},
        {"kept markers with prefix", "{}", "{", "}", keepBoth(0, "x"), {"{x}"}, 3},
        {"prefix and suffix", "{a}{ b }", "{", "}", fenced, {"<a>", "<b>"}, 6},
        {"maximum length", "{ab}{abc}", "{", "}", {.maxLength = 3}, {"ab"}, 8},
        {"maximum length, kept markers", "{ab}{abc}", "{", "}", keepBoth(5), {"{ab}"}, 8},
        {"maximum length 1", "{ab}{abc}", "{", "}", {.maxLength = 1}, {}, 8},
        {"negative maximum length", "{ab}{abc}", "{", "}", {.maxLength = -1}, {}, 8},
        {"start position", "{a}{b}", "{", "}", {.startPos = 2}, {"b"}, 3},
        {"case ignored", "Start1End", "start", "end", {}, {"1"}, 3},
        {"case kept", "Start1End", "start", "end", exact, {}, 0},
        {"quote name is text", "a#引号b#引号", "#引号", "#引号", {}, {"b"}, 3},
        {"overlapping markers", "abcbc", "ab", "bc", {}, {"c"}, 3},
        {"0x7C in a character", "\xD5\x7C\x7C\x78\x7C", "|", "|", {}, {"x"}, 3, true},
        {"three records",
         "呼出a,2019-10-08,0呼出b,1呼出c,2呼",
         "出",
         "呼",
         records,
         {"a,2019-10-08,0呼", "b,1呼", "c,2呼"},
         9},
        {"empty right marker", "{a}", "{", "", {}, {}, 3},
        // An empty marker would begin every pass at the same place: the
        // scan ends after the first such pass.
        {"empty left marker", "xa}b}", "", "}", {}, {"xa"}, 3},
        {"empty right marker, prefix", "{a}{b}", "{", "", withPrefix("p"), {"p"}, 3},
        {"both markers empty, prefix", "ab", "", "", withPrefix("p"), {"p"}, 3},
    };
    for (const CollectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The list starts with an old entry to show that collectBetween empties it first, even
        // when it finds nothing.
        QList<Text> pieces = {Text("stale")};
        int yields = 0;
        const Text text = c.raw ? Text(c.text) : gbk(c.text);
        const qsizetype count =
            collectBetween(text, gbk(c.left), gbk(c.right), pieces, c.options, [&] { ++yields; });
        QList<Text> expected;
        for (const char* p : c.pieces)
            expected.append(c.raw ? Text(p) : gbk(p));
        EXPECT_EQ(pieces, expected);
        EXPECT_EQ(count, pieces.size());
        EXPECT_EQ(yields, c.yields);
    }
}

// Runs without a yield callback, so the default has to let the Qt event loop handle what is
// pending.
TEST(CollectBetween, HandlesPendingEventsRightAfterEachStoredPiece)
{
    QList<Text> pieces;
    QList<qsizetype> seen;
    // Each handler posts the next, so one runs in every yield.
    std::function<void()> look = [&] {
        seen.append(pieces.size());
        // The nine yields run nine handlers, and the ninth still posts a tenth. Stopping at ten
        // ends the chain there.
        if (seen.size() < 10)
            QTimer::singleShot(0, qApp, look);
    };
    QTimer::singleShot(0, qApp, look);
    CollectOptions records;
    records.keepRight = true;
    collectBetween(gbk("呼出a呼出b呼出c呼"), gbk("出"), gbk("呼"), pieces, records);
    ASSERT_EQ(pieces.size(), 3);
    // Three yields follow each stored piece. A yield before the first piece was stored would show
    // up as a 0, and a late append would shift the later numbers.
    EXPECT_EQ(seen, (QList<qsizetype>{1, 1, 1, 2, 2, 2, 3, 3, 3}));
    // Runs the tenth handler while pieces, seen and look still exist; left pending, it would use
    // these locals by reference after the test has returned.
    QCoreApplication::processEvents();
}
