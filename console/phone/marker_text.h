#pragma once

#include "platform/desktop/yield_to_events.h"
#include "platform/text/text.h"

#include <QList>

namespace quorvel {

// The text between the first `left` at or after `startPos` (0, 1 and
// negative values mean the first byte) and the first `right` after it; ""
// when either is missing. "#引号" in a marker stands for a double quote.
Text textBetween(const Text& text, const Text& left, const Text& right, qsizetype startPos = 0,
                 bool ignoreCase = false);

// The text after the last `left` (matched exactly), with every occurrence of
// its ending (from its last `right` on) removed. caseFlag false: `right` is
// found exactly and the ending removed ignoring case; true: the reverse.
Text tailBetween(const Text& text, const Text& left, const Text& right, bool caseFlag = false);

struct CollectOptions {
    bool caseSensitive = false;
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
