/*
 * Cuts pieces out of a byte text by the markers around them. Positions count from 1 and a search
 * that finds nothing gives -1, which the length sums below rely on. Only textBetween expands
 * "#引号"; the other two functions match their markers as given.
 */
#include "console/phone/marker_text.h"

#include "platform/text/text_edit.h"
#include "platform/text/text_search.h"

namespace quorvel {

namespace {

// "#引号" in GBK.
const char kQuoteName[] = "#\xD2\xFD\xBA\xC5";

Text withQuotes(const Text& marker)
{
    return textReplace(marker, Text(kQuoteName), Text("\""), 1, kEveryMatch, true);
}

void yieldTimes(const YieldToEvents& yield, int times)
{
    for (int i = 0; i < times; ++i)
        yield();
}

bool ignoresCase(CaseMatching matching)
{
    return matching == CaseMatching::IgnoreCase;
}

} // namespace

Text textBetween(const Text& text, const Text& left, const Text& right, qsizetype startPos,
                 CaseMatching caseMatching)
{
    const bool ignoreCase = ignoresCase(caseMatching);
    const Text leftMarker = withQuotes(left);
    const Text rightMarker = withQuotes(right);
    qsizetype a = textFind(text, leftMarker, startPos, ignoreCase);
    if (a != -1)
        a += leftMarker.length();
    const qsizetype b = textFind(text, rightMarker, a, ignoreCase);
    if (a == -1 || b == -1)
        return {};
    // In "x[ab]" with "[" and "]", a has moved from 2 to 3 and b is 5, so two bytes are cut.
    return textMid(text, a, b - a);
}

Text tailBetween(const Text& text, const Text& left, const Text& right, CaseMatching rightSearch)
{
    const bool rightIgnoresCase = ignoresCase(rightSearch);
    // Example: "a,b,12" with "," gives p = 4, and 6 - 4 - 1 + 1 = 2 bytes remain, "12".
    const qsizetype p = textFindLast(text, left, false);
    // Without a left marker the whole text is the tail, whatever the
    // marker's length.
    const Text tail = p == -1 ? text : textRight(text, text.length() - p - left.length() + 1);
    const qsizetype q = textFindLast(tail, right, rightIgnoresCase);
    // Without a right marker the whole tail counts as its ending, so the result is empty, not the
    // tail.
    const Text ending = q == -1 ? tail : textRight(tail, tail.length() - q + 1);
    // textReplace's flag is case sensitivity: the opposite of the right search.
    return textReplace(tail, ending, Text(), 1, kEveryMatch, rightIgnoresCase);
}

// The text and markers are copies, so code run by `yield` cannot change them in mid-scan; `pieces`
// is the caller's own list and must outlive the call.
qsizetype collectBetween(Text text, Text left, Text right, QList<Text>& pieces, CollectOptions options,
                         YieldToEvents yield)
{
    pieces.clear();
    const bool ignoreCase = ignoresCase(options.caseMatching);
    qsizetype pos = options.startPos;
    qsizetype previousLeft = 0;
    for (;;) {
        const qsizetype a = textFind(text, left, pos, ignoreCase);
        if (a == -1 || a <= previousLeft)
            break;
        previousLeft = a;
        const qsizetype s = a + left.length();
        const qsizetype b = textFind(text, right, s, ignoreCase);
        if (b == -1)
            break;
        Text piece = options.prefix + textTrim(textMid(text, s, b - s)) + options.suffix;
        // Tested before the markers are added, so keepLeft and keepRight never store an empty cut,
        // while a prefix or suffix does.
        if (piece.isEmpty()) {
            pos = s;
            yieldTimes(yield, 3);
            continue;
        }
        if (options.keepLeft)
            piece = left + piece;
        if (options.keepRight)
            piece += right;
        if (options.maxLength == 0) {
            pieces.append(piece);
        } else {
            // The length includes prefix, suffix and kept markers.
            if (piece.length() < options.maxLength)
                pieces.append(piece);
            yield();
        }
        // Stays on the right marker, not past it: "|a|b|" with "|" on both sides gives "a" and
        // "b".
        pos = b;
        yieldTimes(yield, 3);
    }
    return pieces.size();
}

} // namespace quorvel
