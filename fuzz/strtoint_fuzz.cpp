// The integer rule against a second reading of it built on std::from_chars.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/failure.h"
#include "core/strtoint.h"

namespace {

// Strips blanks, one sign and one hex prefix by hand and leaves the digits to from_chars; nullopt
// stands for refused text.
std::optional<int32_t> reference(std::string_view s) {
    const size_t start = s.find_first_not_of(' ');
    // Empty and all-blank text stops here, so front() below has a character to read.
    if (start == std::string_view::npos) return std::nullopt;
    s.remove_prefix(start);
    const bool negative = s.front() == '-';
    if (s.front() == '+' || s.front() == '-') s.remove_prefix(1);
    int base = 10;
    if (s.starts_with("0x") || s.starts_with("0X")) {
        base = 16;
        s.remove_prefix(2);
    } else if (s.starts_with('$') || s.starts_with('x') || s.starts_with('X')) {
        base = 16;
        s.remove_prefix(1);
    }
    // from_chars takes a minus sign of its own; the rule does not.
    if (s.empty() || s.front() == '-') return std::nullopt;
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    // The digits must run to the end, so "12 " is refused, as is a value beyond 64 bits.
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    if (base == 16) {
        if (value > 0xFFFFFFFFu) return std::nullopt;
        // Hex is read as a 32-bit pattern: $FFFFFFFF gives -1 and -$FFFFFFFF gives 1. Negating in
        // 64 bits keeps -$80000000 from overflowing.
        const int64_t bits = int32_t(uint32_t(value));
        return int32_t(uint32_t(negative ? -bits : bits));
    }
    const int64_t signedValue = negative ? -int64_t(value) : int64_t(value);
    // -2147483648 passes both tests; 2147483648 passes the first and fails the second.
    if (value > 2147483648u || signedValue > INT32_MAX) return std::nullopt;
    return int32_t(signedValue);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto value = core::TryStrToInt(text);
    if (value != reference(text)) std::abort();
    try {
        // A number returned where TryStrToInt gave none differs from the empty optional, so that
        // aborts too.
        if (core::StrToInt(text) != value) std::abort();
    } catch (const core::ConversionError& e) {
        if (value || e.message() != "'" + text + "' is not a valid integer value") std::abort();
    }
    if (value && core::TryStrToInt(core::IntToStr(*value)) != value) std::abort();
    return 0;
}
