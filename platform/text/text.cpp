/*
 * Cuts bytes at their first zero; text from Unicode goes through the GBK codec and then the same
 * cut, so U+0000 ends it too.
 */
#include "platform/text/text.h"

#include "platform/text/gbk_codec.h"

#include <cstring>

namespace quorvel {

Text::Text(const QByteArray& bytes)
{
    const void* zero = std::memchr(bytes.constData(), 0, static_cast<size_t>(bytes.size()));
    m_bytes = zero ? bytes.left(static_cast<const char*>(zero) - bytes.constData()) : bytes;
}

Text Text::fromUnicode(const QString& text)
{
    return Text(gbkFromUnicode(text));
}

QString Text::toUnicode() const
{
    return unicodeFromGbk(m_bytes);
}

} // namespace quorvel
