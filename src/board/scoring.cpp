/*
 * Turns a mouse press on a tile into a score change and a mouse move over it into a cursor. The
 * press position gives a direction, the label's text is read as a number, stepped and written back
 * as text. The functions in board work on plain values, while the TForm1 handlers touch the
 * widgets.
 */
#include "board/scoring.h"

#include <algorithm>
#include <limits>

#include "board/form1.h"
#include "platform/aalabel.h"
#include "platform/cursors.h"
#include "platform/failure.h"
#include "platform/picturebox.h"
#include "platform/strtoint.h"

namespace board {

// With a midline of 96, x 95 subtracts, 97 adds and 96 itself does nothing.
PressDirection DirectionAt(int x, int midline) {
    if (x < midline) return PressDirection::Subtract;
    if (x > midline) return PressDirection::Add;
    return PressDirection::None;
}

int32_t SteppedScore(int32_t score, int32_t step, PressDirection direction) {
    // Summed in 64 bits so it cannot overflow before the clamp: 2147483647 plus 1 stays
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
    const std::optional<int32_t> score = platform::TryStrToInt(text);
    if (!score) return std::nullopt;
    return platform::IntToStr(SteppedScore(*score, step, direction));
}

}  // namespace board

void TForm1::ImageMouseDown(int slot, Qt::MouseButton, int x) {
    // Every tile counts against tile 1's midline.
    const board::PressDirection direction = board::DirectionAt(x, Image[1]->width() / 2);
    platform::guarded([&] {
        platform::AALabel* label = ScoreLabel(slot);
        const std::optional<std::string> text = board::ScoreTextAfterPress(label->text(), ScoreStep, direction);
        // Leaves only the lambda, so requestRecentre still runs when the text is no number.
        if (!text) return;
        label->setText(*text);
        if (SoundSwitch == "1" && sounds_.valid()) {
            const Sounds& sounds = sounds_.get();
            (direction == board::PressDirection::Add ? sounds.add : sounds.subtract).play();
        }
    });
    requestRecentre();
}

void TForm1::ImageMouseMove(int slot, int x) {
    switch (board::DirectionAt(x, Image[slot]->width() / 2)) {
    case board::PressDirection::Subtract:
        Image[slot]->setCursor(platform::ScreenCursor(2));
        break;
    case board::PressDirection::Add:
        Image[slot]->setCursor(platform::ScreenCursor(1));
        break;
    case board::PressDirection::None:
        // On the midline the cursor set last stays.
        break;
    }
}
