#pragma once

#include "platform/text/text.h"

namespace quorvel {

// Byte-counted cuts; positions are 1-based.
// The last `count` bytes; "" when count <= 0, all of it when count >= length.
Text textRight(const Text& text, qsizetype count);
// `count` bytes from `start`, cut off at the end; "" when start < 1,
// start > length or count <= 0.
Text textMid(const Text& text, qsizetype start, qsizetype count);

// Spaces are the ASCII space and the full-width space (A1 A1), found on
// character starts; tabs and line ends are not spaces.
Text textTrim(const Text& text);
Text textRemoveSpaces(const Text& text);

inline constexpr qsizetype kEveryMatch = -1;

// Walks the text by characters from `start` (earlier bytes are copied as
// they are) and puts `replacement` in place of each match of `what`, going on
// after the match, at most `count` times (negative: every match). "" for an
// empty text; the text unchanged for an empty `what`.
Text textReplace(const Text& text, const Text& what, const Text& replacement = {}, qsizetype start = 1,
                 qsizetype count = kEveryMatch, bool caseSensitive = true);

} // namespace quorvel
