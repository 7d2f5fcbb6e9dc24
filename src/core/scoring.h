#pragma once
// Score arithmetic of a press on a tile.
#include <cstdint>
#include <optional>
#include <string>

namespace core {

// Which way a press at column x counts against a midline.
enum class PressDirection { Subtract, None, Add };
PressDirection DirectionAt(int x, int midline);

// The score after one step, held within the signed 32-bit range instead of wrapping.
int32_t SteppedScore(int32_t score, int32_t step, PressDirection direction);

// The new score text for a press, or nothing when the text is not a number or the press
// lies on the midline.
std::optional<std::string> ScoreTextAfterPress(const std::string& text, int32_t step,
                                               PressDirection direction);

}  // namespace core
