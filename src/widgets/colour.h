#pragma once
// Colours are Windows colour values 0x00BBGGRR: red in the lowest byte.
#include <QColor>
#include <cstdint>

namespace widgets {

constexpr int32_t colourValue(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }

// The colour of a value, or an invalid colour outside 0..0xFFFFFF (the picker's no-colour).
inline QColor colourOf(int32_t value) {
    if (value < 0 || value > 0xFFFFFF) return {};
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The colour text is drawn in: the value's low 24 bits, so that text always has a colour.
inline QColor drawnColourOf(int32_t value) { return colourOf(int32_t(uint32_t(value) & 0xFFFFFFu)); }

}  // namespace widgets
