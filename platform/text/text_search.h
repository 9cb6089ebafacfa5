#pragma once

#include "platform/text/text.h"

namespace quorvel {

// Searches walk whole characters from the byte they start at, so `what` is
// found only where a character begins. Results are 1-based positions in the
// whole text, -1 for no match. Ignoring case folds only A-Z onto a-z.

// First match at or after `start` (values below 1 mean the first byte). An
// empty `what` gives 1 when the searched range holds a byte, else -1.
qsizetype textFind(const Text& text, const Text& what, qsizetype start = 1, bool ignoreCase = false);

// Last match in the whole text. An empty `what` gives 1, or -1 for "".
qsizetype textFindLast(const Text& text, const Text& what, bool ignoreCase = false);

} // namespace quorvel
