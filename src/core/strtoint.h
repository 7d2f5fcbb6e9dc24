#pragma once
// The integer rule: optional leading spaces, an optional sign, then decimal digits that fit
// a signed 32-bit integer, or a hexadecimal form ($, x, X, 0x, 0X and hex digits) whose value
// fits in 32 bits, taken as signed. Nothing may follow.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

std::optional<int32_t> TryStrToInt(std::string_view text);

// "'%s' is not a valid integer value", the text standing for %s.
std::string NotAnIntegerMessage(std::string_view text);

// Throws ConversionError "'%s' is not a valid integer value".
int32_t StrToInt(std::string_view text);

// Plain decimal: "-" for negative values, no plus sign, no leading zeros.
std::string IntToStr(int32_t value);

}  // namespace core
