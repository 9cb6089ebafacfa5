#include "platform/spreadsheet/xls/codepage_decoder.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <iconv.h>

using quorvel::spreadsheet::xls::CodepageDecoder;

namespace {

// The bytes of `text` in the code page, made by glibc's converter the other way.
QByteArray encode(const QString& text, const char* charset)
{
    iconv_t cd = iconv_open(charset, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QByteArray();
    QByteArray in = text.toUtf8();
    QByteArray out(in.size() * 4 + 16, '\0');
    char* src = in.data();
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    const bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1)
                    && iconv(cd, nullptr, nullptr, &dst, &dstLeft) != size_t(-1);
    iconv_close(cd);
    out.truncate(out.size() - qsizetype(dstLeft));
    return ok ? out : QByteArray();
}

struct Case {
    int codepage;
    const char* charset; // how glibc names it, to make the bytes
    const char16_t* text;
};

class EndsInALetter : public ::testing::TestWithParam<Case> {};

// Some converters (CP1255, CP1258) keep the last letter back in case a
// combining mark follows; every text must still come out whole.
TEST_P(EndsInALetter, DecodesEveryCharacter)
{
    const Case& c = GetParam();
    const QString text = QString::fromUtf16(c.text);
    const QByteArray bytes = encode(text, c.charset);
    ASSERT_FALSE(bytes.isEmpty()) << c.charset;
    const CodepageDecoder decoder(c.codepage);
    EXPECT_EQ(decoder.decode(bytes.constData(), bytes.size()), text) << c.codepage;
    // Decoding again starts clean: nothing is left over from the text before.
    EXPECT_EQ(decoder.decode("Value", 5), QStringLiteral("Value")) << c.codepage;
    // A byte the code page lacks becomes U+FFFD after the letter before it.
    const QByteArray withBad = bytes + QByteArray("\xFF", 1);
    const QString decoded = decoder.decode(withBad.constData(), withBad.size());
    EXPECT_TRUE(decoded.startsWith(text)) << c.codepage;
}

INSTANTIATE_TEST_SUITE_P(CodePages, EndsInALetter,
                         ::testing::Values(Case{1258, "CP1258", u"Format"}, Case{1258, "CP1258", u"Hà Nam"},
                                           Case{1258, "CP1258", u"m/d/yyyy"}, Case{1255, "CP1255", u"Format"},
                                           Case{1255, "CP1255", u"שלום"}, Case{1252, "CP1252", u"Café"},
                                           Case{1250, "CP1250", u"Łódź"}, Case{1251, "CP1251", u"Москва"},
                                           Case{1253, "CP1253", u"Αθήνα"}, Case{1254, "CP1254", u"İzmir"},
                                           Case{1256, "CP1256", u"سلام"}, Case{1257, "CP1257", u"Rīga"},
                                           Case{874, "CP874", u"สวัสดี"}, Case{932, "CP932", u"東京"},
                                           Case{936, "GBK", u"客户名称"}, Case{949, "CP949", u"서울"},
                                           Case{950, "BIG5", u"臺北"}, Case{437, "CP437", u"Format"},
                                           Case{850, "CP850", u"Müller"}, Case{10000, "MACINTOSH", u"Café"},
                                           Case{32768, "MACINTOSH", u"Format"}, Case{32769, "CP1252", u"Format"},
                                           Case{367, "ASCII", u"Format"}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return "cp" + std::to_string(info.param.codepage) + "_" + std::to_string(info.index);
                         });

} // namespace
