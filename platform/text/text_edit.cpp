/*
 * Cuts, trims and rewrites GBK texts on their bytes. The cuts take byte positions as given and can
 * split a two-byte character. Trimming, space removal and replacing step by character width
 * instead, so that the second byte of a character is not taken for the start of another.
 */
#include "platform/text/text_edit.h"

#include "platform/text/text_chars.h"

#include <algorithm>

namespace quorvel {

using namespace textchars;

Text textRight(const Text& text, qsizetype count)
{
    if (count <= 0)
        return {};
    return Text(text.bytes().right(std::min(count, text.length())));
}

Text textMid(const Text& text, qsizetype start, qsizetype count)
{
    if (start < 1 || start > text.length() || count <= 0)
        return {};
    // The count is limited to what is left: length 5, start 4 and count 9 give min(9, 2) = 2
    // bytes.
    return Text(text.bytes().mid(start - 1, std::min(count, text.length() - start + 1)));
}

Text textTrim(const Text& text)
{
    const QByteArray& bytes = text.bytes();
    qsizetype first = -1;
    qsizetype end = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype space = spaceWidthAt(bytes, i);
        const qsizetype width = space ? space : charWidthAt(bytes, i);
        if (!space) {
            if (first < 0)
                first = i;
            // Moves only past characters that are not spaces, so inner spaces stay: " a b " ends
            // with first 1 and end 4, which keeps "a b".
            end = i + width;
        }
        i += width;
    }
    if (first < 0)
        return {};
    return Text(bytes.mid(first, end - first));
}

Text textRemoveSpaces(const Text& text)
{
    const QByteArray& bytes = text.bytes();
    QByteArray kept;
    kept.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype space = spaceWidthAt(bytes, i);
        if (space) {
            i += space;
            continue;
        }
        const qsizetype width = charWidthAt(bytes, i);
        kept.append(bytes.constData() + i, width);
        i += width;
    }
    return Text(kept);
}

Text textReplace(const Text& text, const Text& what, const Text& replacement, qsizetype start, qsizetype count,
                 bool caseSensitive)
{
    if (text.isEmpty() || what.isEmpty())
        return text;
    const QByteArray& bytes = text.bytes();
    const qsizetype from = std::min(std::max<qsizetype>(start, 1) - 1, bytes.size());
    QByteArray out = bytes.left(from);
    out.reserve(bytes.size());
    qsizetype left = count;
    for (qsizetype i = from; i < bytes.size();) {
        // A negative `left` is not counted down, so it never reaches 0 and the matching goes on to
        // the end.
        if (left != 0 && matchesAt(bytes, i, what.bytes(), !caseSensitive)) {
            out += replacement.bytes();
            // The search goes on in the source, not in the inserted bytes: "aaa" with "aa"
            // replaced by "a" gives "aa".
            i += what.length();
            if (left > 0)
                --left;
            continue;
        }
        const qsizetype width = charWidthAt(bytes, i);
        out.append(bytes.constData() + i, width);
        i += width;
    }
    return Text(out);
}

} // namespace quorvel
