#pragma once

#include "platform/text/text.h"

#include <ostream>

namespace quorvel {

// Readable failures: the text as Unicode and its GBK bytes.
inline void PrintTo(const Text& text, std::ostream* os)
{
    *os << '"' << text.toUnicode().toStdString() << "\" [" << text.bytes().toHex(' ').toStdString() << ']';
}

// A GBK text from a UTF-8 literal.
inline Text gbk(const char* utf8)
{
    return Text::fromUnicode(QString::fromUtf8(utf8));
}

} // namespace quorvel
