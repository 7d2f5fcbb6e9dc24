/*
 * Turns a press into new score text: the column is compared with a midline, the old text is
 * parsed, the step is added or taken away, and the result is formatted again as plain decimal.
 */
#include "core/scoring.h"

#include <algorithm>
#include <limits>

#include "core/failure.h"
#include "core/strtoint.h"

namespace core {

PressDirection DirectionAt(int x, int midline) {
    if (x < midline) return PressDirection::Subtract;
    if (x > midline) return PressDirection::Add;
    return PressDirection::None;
}

int32_t SteppedScore(int32_t score, int32_t step, PressDirection direction) {
    // Widened so that 2147483647 plus 1 becomes 2147483648 here, which the clamp brings back to
    // 2147483647.
    int64_t result = score;
    if (direction == PressDirection::Add) result += step;
    if (direction == PressDirection::Subtract) result -= step;
    return int32_t(std::clamp<int64_t>(result, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

std::optional<std::string> ScoreTextAfterPress(const std::string& text, int32_t step,
                                               PressDirection direction) {
    if (direction == PressDirection::None) return std::nullopt;
    const std::optional<int32_t> score = core::TryStrToInt(text);
    if (!score) return std::nullopt;
    return core::IntToStr(SteppedScore(*score, step, direction));
}

}  // namespace core
