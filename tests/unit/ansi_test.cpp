/*
 * Checks the conversions between QString and CP936 bytes: known characters both ways, a character
 * the code page lacks, and a two-byte character cut short. toAnsiExact returns an empty optional
 * for the emoji, whereas toAnsi still converts the letter before it.
 */
#include <gtest/gtest.h>

#include "core/ansi.h"

using core::fromAnsi;
using core::isValidAnsi;
using core::toAnsiExact;

TEST(Ansi, RoundTripsChineseAndKeepsBytes) {
    const std::string shi = "\xCA\xC7";  // 是
    EXPECT_EQ(fromAnsi(shi), QString::fromUtf8("是"));
    EXPECT_EQ(toAnsiExact(QString::fromUtf8("否")), std::string("\xB7\xF1"));
    EXPECT_EQ(toAnsiExact(QString::fromUtf8("\xE2\x82\xAC")), std::string("\x80"));  // euro sign
    EXPECT_EQ(fromAnsi("\xA1\xA1"), QString(QChar(0x3000)));  // full-width space
}

TEST(Ansi, RefusesWhatCp936CannotHold) {
    EXPECT_FALSE(toAnsiExact(QString::fromUtf8("\xF0\x9F\x98\x80")).has_value());  // an emoji
    EXPECT_EQ(core::toAnsi(QString::fromUtf8("a\xF0\x9F\x98\x80")).front(), 'a');
}

TEST(Ansi, LoneLeadByteIsInvalid) {
    EXPECT_TRUE(isValidAnsi("abc\xCA\xC7"));
    EXPECT_FALSE(isValidAnsi("abc\xCA"));
    // Decoding is more lenient than validation: the readable start survives.
    EXPECT_FALSE(fromAnsi("abc\xCA").isEmpty());
    EXPECT_TRUE(fromAnsi("abc\xCA").startsWith("abc"));
}
