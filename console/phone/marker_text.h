#pragma once

#include "platform/event/yield_to_events.h"
#include "platform/text/text.h"

#include <QList>

namespace quorvel {

// How a marker search compares letters; ignoring case folds only A-Z onto
// a-z (see textFind).
enum class CaseMatching { Exact, IgnoreCase };

// The text between the first `left` at or after `startPos` (0, 1 and
// negative values mean the first byte) and the first `right` after it; ""
// when either is missing. "#引号" in a marker stands for a double quote.
// Both markers are searched with `caseMatching`.
Text textBetween(const Text& text, const Text& left, const Text& right, qsizetype startPos = 0,
                 CaseMatching caseMatching = CaseMatching::Exact);

// The text after the last `left` (always matched exactly), with every
// occurrence of its ending (from its last `right` on) removed. `rightSearch`
// is how `right` is found; the ending is then removed with the other
// matching: found exactly by default, so removed ignoring case.
Text tailBetween(const Text& text, const Text& left, const Text& right,
                 CaseMatching rightSearch = CaseMatching::Exact);

struct CollectOptions {
    // Both marker searches.
    CaseMatching caseMatching = CaseMatching::IgnoreCase;
    // 0: no limit; otherwise a piece is stored only when shorter than this.
    qsizetype maxLength = 0;
    Text prefix{};
    Text suffix{};
    bool keepLeft = false;
    bool keepRight = false;
    qsizetype startPos = 0;
};

// Every trimmed text between a `left` and the next `right`, in order, into
// `pieces` (emptied first); a right marker may serve as the next left one.
// Yields three times after each pass that finds both markers, once more
// when a maximum length is set and the piece is not empty. Returns the
// number of pieces. With an empty marker the scan could start every pass at
// the same place; it stops instead when a pass would find its left marker no
// later than the pass before did.
qsizetype collectBetween(Text text, Text left, Text right, QList<Text>& pieces, CollectOptions options = {},
                         YieldToEvents yield = processPendingEvents);

} // namespace quorvel
