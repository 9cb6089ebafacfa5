/*
 * Checks the conversion between Unicode and GBK in both directions against fixed byte sequences,
 * and what stands in for input that has no counterpart.
 */
#include "platform/text/gbk_codec.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(GbkCodec, RoundTripsTheProtocolTexts)
{
    EXPECT_EQ(gbkFromUnicode(QStringLiteral("恢复")), QByteArray("\xBB\xD6\xB8\xB4"));
    EXPECT_EQ(gbkFromUnicode(QStringLiteral("呼出")), QByteArray("\xBA\xF4\xB3\xF6"));
    EXPECT_EQ(gbkFromUnicode(QStringLiteral("13800138000")), QByteArray("13800138000"));
    EXPECT_EQ(unicodeFromGbk(QByteArray("\xC7\xE5\xB3\xFD\xCA\xFD\xBE\xDD")), QStringLiteral("清除数据"));
    EXPECT_EQ(gbkFromUnicode(QStringLiteral("\u3000")), QByteArray("\xA1\xA1"));
}

TEST(GbkCodec, ReplacesWhatCannotBeConverted)
{
    // The emoji takes two UTF-16 units but gives a single question mark.
    EXPECT_EQ(gbkFromUnicode(QStringLiteral("a\U0001F600b")), QByteArray("a?b"));
    EXPECT_EQ(unicodeFromGbk(QByteArray("a\xFF")), QStringLiteral("a\uFFFD"));
    // A lead byte without its second byte becomes one replacement character.
    EXPECT_EQ(unicodeFromGbk(QByteArray("\xBB")), QStringLiteral("\uFFFD"));
    EXPECT_TRUE(gbkFromUnicode(QString()).isEmpty());
}
