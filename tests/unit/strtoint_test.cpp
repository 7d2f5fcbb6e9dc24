/*
 * Checks the conversion between text and 32-bit integers. TryStrToInt reports bad text as an empty
 * optional, while StrToInt throws a ConversionError that quotes it.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/failure.h"
#include "core/strtoint.h"
#include "settings_fixture.h"

using core::TryStrToInt;

// Hexadecimal digits fill a 32-bit pattern, and the sign is applied afterwards: $FFFFFFFF is -1,
// so -$FFFFFFFF is 1. Decimal text must fit the signed range, so 2147483648 fails although
// $80000000 is accepted. Leading blanks are skipped, but a leading tab or a trailing blank is an
// error.
TEST(IntegerRule, AcceptsAndRejects) {
    const struct {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"0", 0}, {"262", 262}, {"-5", -5}, {"+12", 12}, {"   +12", 12}, {"007", 7},
        {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN}, {"-0", 0},
        {"$1F", 31}, {"x1f", 31}, {"X1F", 31}, {"0x1f", 31}, {"0X1F", 31}, {"$aBcD", 0xABCD},
        {"$FFFFFFFF", -1}, {"0xFFFFFFFF", -1}, {"$80000000", INT32_MIN}, {"$7FFFFFFF", INT32_MAX},
        {"-$1", -1}, {"-$FFFFFFFF", 1}, {"+0x10", 16}, {"  $10", 16}, {"$000000001", 1},
        {"$1FFFFFFF", 536870911},
        {"2147483648", std::nullopt}, {"-2147483649", std::nullopt}, {"99999999999", std::nullopt},
        {"$100000000", std::nullopt}, {"$123456789", std::nullopt},
        {"", std::nullopt}, {" ", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt},
        {"$", std::nullopt}, {"0x", std::nullopt}, {"x", std::nullopt},
        {"1.5", std::nullopt}, {"1e3", std::nullopt}, {"12a", std::nullopt}, {"a12", std::nullopt},
        {"12 ", std::nullopt}, {"1 2", std::nullopt}, {"\t12", std::nullopt}, {"+-1", std::nullopt},
        {"- 1", std::nullopt}, {"$G", std::nullopt}, {"0x-1", std::nullopt}, {"$$1", std::nullopt},
        {"0xx1", std::nullopt}, {"1x1", std::nullopt}, {"Pic_height", std::nullopt},
        {"\xA3\xB1", std::nullopt},  // a full-width digit
    };
    for (const auto& c : cases) EXPECT_EQ(TryStrToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(IntegerRule, FailureNamesTheText) {
    // The message keeps the leading blank, so the text appears exactly as it was passed in.
    EXPECT_EQ(failureOf<core::ConversionError>([&] { core::StrToInt(" 1.5"); }),
              std::string("' 1.5' is not a valid integer value"));
    EXPECT_EQ(core::StrToInt("-$10"), -16);
}

TEST(IntegerRule, PlainDecimalOut) {
    // The smallest value has no positive counterpart in 32 bits, so negating it before printing
    // would overflow.
    EXPECT_EQ(core::IntToStr(INT32_MIN), "-2147483648");
    EXPECT_EQ(core::IntToStr(0), "0");
    EXPECT_EQ(core::IntToStr(42), "42");
}
