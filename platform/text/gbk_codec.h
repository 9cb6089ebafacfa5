#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel {

// GBK (code page 936) <-> Unicode, through glibc's iconv. Used only at the
// edges: the phone link speaks GBK, the window and the workbooks Unicode.
// Characters GBK cannot hold become "?".
QByteArray gbkFromUnicode(const QString& text);
// Invalid or truncated sequences become U+FFFD.
QString unicodeFromGbk(const QByteArray& bytes);

} // namespace quorvel
