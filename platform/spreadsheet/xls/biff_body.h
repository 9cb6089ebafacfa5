#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstring>

namespace quorvel::spreadsheet::xls {

// The body of one BIFF record, built field by field in little-endian order.
class BiffBody {
public:
    BiffBody& u8(quint8 v)
    {
        m_bytes.append(char(v));
        return *this;
    }
    BiffBody& u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        m_bytes.append(b, 2);
        return *this;
    }
    BiffBody& u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        m_bytes.append(b, 4);
        return *this;
    }
    BiffBody& f64(double v)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        char b[8];
        qToLittleEndian(bits, b);
        m_bytes.append(b, 8);
        return *this;
    }
    // Characters of a BIFF8 string, one byte each when `compressed`.
    BiffBody& chars(const QString& text, bool compressed)
    {
        for (QChar c : text)
            compressed ? u8(quint8(c.unicode())) : u16(c.unicode());
        return *this;
    }
    // A string with an 8-bit length (sheet and font names).
    BiffBody& shortString(const QString& text) { return u8(quint8(text.size())).u8(0).chars(text, true); }
    // A string with a 16-bit length, compressed where every character allows it.
    BiffBody& string(const QString& text)
    {
        const bool compressed = isCompressible(text);
        return u16(quint16(text.size())).u8(compressed ? 0 : 1).chars(text, compressed);
    }
    BiffBody& pad(qsizetype size, char fill)
    {
        if (m_bytes.size() < size)
            m_bytes.append(size - m_bytes.size(), fill);
        return *this;
    }
    const QByteArray& bytes() const { return m_bytes; }
    qsizetype size() const { return m_bytes.size(); }

    // The BOF that opens a BIFF8 substream of the given type.
    static BiffBody bof(quint16 type)
    {
        constexpr quint16 kBiff8 = 0x0600, kBuild = 0x0DBB, kYear = 0x07CC;
        return BiffBody().u16(kBiff8).u16(type).u16(kBuild).u16(kYear).u32(0).u32(0x06);
    }

    static bool isCompressible(const QString& text)
    {
        for (QChar c : text)
            if (c.unicode() > 0xFF)
                return false;
        return true;
    }

private:
    QByteArray m_bytes;
};

} // namespace quorvel::spreadsheet::xls
