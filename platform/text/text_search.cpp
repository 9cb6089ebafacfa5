/*
 * Finds one text in another by stepping over whole GBK characters and comparing bytes at each
 * character start. The search for the last match also walks from the front and keeps the latest
 * hit, because character boundaries cannot be told reliably when going backwards.
 */
#include "platform/text/text_search.h"

#include "platform/text/text_chars.h"

#include <algorithm>

namespace quorvel {

using namespace textchars;

qsizetype textFind(const Text& text, const Text& what, qsizetype start, bool ignoreCase)
{
    const QByteArray& bytes = text.bytes();
    const qsizetype from = std::max<qsizetype>(start, 1) - 1;
    if (from >= bytes.size())
        return -1;
    if (what.isEmpty())
        return 1;
    // Negative when `what` is longer than the text, so the loop does not run.
    const qsizetype lastStart = bytes.size() - what.length();
    for (qsizetype i = from; i <= lastStart; i += charWidthAt(bytes, i)) {
        if (matchesAt(bytes, i, what.bytes(), ignoreCase))
            return i + 1;
    }
    return -1;
}

qsizetype textFindLast(const Text& text, const Text& what, bool ignoreCase)
{
    const QByteArray& bytes = text.bytes();
    if (bytes.isEmpty())
        return -1;
    if (what.isEmpty())
        return 1;
    qsizetype found = -1;
    const qsizetype lastStart = bytes.size() - what.length();
    for (qsizetype i = 0; i <= lastStart; i += charWidthAt(bytes, i)) {
        if (matchesAt(bytes, i, what.bytes(), ignoreCase))
            found = i + 1;
    }
    return found;
}

} // namespace quorvel
