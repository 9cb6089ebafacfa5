#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel {

// A text in the GBK code page, as the phone link and the text operations see
// it: a byte string that never holds a zero byte, since a zero byte ends a
// text wherever the bytes come from. Equality is byte for byte. Positions in
// the text operations are 1-based byte positions; a byte of 0x80 or more
// starts a two-byte character.
class Text {
public:
    Text() = default;
    // Keeps the bytes up to the first zero byte.
    explicit Text(const QByteArray& bytes);
    explicit Text(const char* bytes) : m_bytes(bytes) {}

    // Conversions at the edges (window, workbooks); see gbk_codec.h.
    static Text fromUnicode(const QString& text);
    QString toUnicode() const;

    const QByteArray& bytes() const { return m_bytes; }
    const char* data() const { return m_bytes.constData(); }
    qsizetype length() const { return m_bytes.size(); }
    bool isEmpty() const { return m_bytes.isEmpty(); }

    Text& operator+=(const Text& other)
    {
        m_bytes += other.m_bytes;
        return *this;
    }
    friend Text operator+(Text a, const Text& b)
    {
        a += b;
        return a;
    }
    friend bool operator==(const Text& a, const Text& b) = default;

private:
    QByteArray m_bytes;
};

} // namespace quorvel
