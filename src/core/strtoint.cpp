/*
 * Converts between text and 32-bit integers. TryStrToInt does the parsing in one pass over spaces,
 * sign, prefix and digits; StrToInt turns its empty result into an exception.
 */
#include "core/strtoint.h"

#include "core/failure.h"

namespace core {

std::optional<int32_t> TryStrToInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Text that ends before a digit, such as "", "-" or "0x", is no number.
    if (i >= s.size()) return std::nullopt;
    uint64_t value = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        value = value * (hex ? 16 : 10) + uint64_t(digit);
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    // Hex digits give the bit pattern: "$FFFFFFFF" is -1. The negation is done unsigned, so
    // "-$80000000" wraps to -2147483648 without signed overflow.
    if (hex) {
        const auto bits = int32_t(uint32_t(value));
        return negative ? int32_t(0u - uint32_t(bits)) : bits;
    }
    // The negative side reaches one further: "-2147483648" passes, "2147483648" does not.
    if (negative) {
        if (value > 2147483648ull) return std::nullopt;
        return int32_t(-int64_t(value));
    }
    if (value > 2147483647ull) return std::nullopt;
    return int32_t(value);
}

std::string NotAnIntegerMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid integer value";
}

int32_t StrToInt(std::string_view text) {
    if (auto v = TryStrToInt(text)) return *v;
    throw ConversionError(NotAnIntegerMessage(text));
}

std::string IntToStr(int32_t value) { return std::to_string(value); }

}  // namespace core
