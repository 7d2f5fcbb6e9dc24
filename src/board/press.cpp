// Presses on the tiles: the score arithmetic applied to the score labels, and the pointer.
#include <optional>
#include <string>

#include "board/form1.h"
#include "core/failure.h"
#include "core/scoring.h"
#include "widgets/cursors.h"
#include "widgets/picturebox.h"

void TForm1::ImageMouseDown(int slot, Qt::MouseButton, int x) {
    // Every tile counts against tile 1's midline.
    PressSlot(slot, core::DirectionAt(x, Image[1]->width() / 2), core::PressSource::Pointer);
}

void TForm1::PressSlot(int slot, core::PressDirection direction, core::PressSource source) {
    // Handed over: the new board took these scores; a change now would be lost.
    if (handingOver()) return;
    core::guarded([&] {
        if (!scores_.press(slot, ScoreStep, direction, source)) return;
        if (SoundSwitch == "1") {
            startLoadingSounds();
            const Sounds& sounds = sounds_.get();
            (direction == core::PressDirection::Add ? sounds.add : sounds.subtract).play();
        }
    });
    requestRecentre();
}

void TForm1::Undo() {
    if (handingOver()) return;
    history_.undo();
    requestRecentre();
}

void TForm1::Redo() {
    if (handingOver()) return;
    history_.redo();
    requestRecentre();
}

void TForm1::ImageMouseMove(int slot, int x) {
    switch (core::DirectionAt(x, Image[slot]->width() / 2)) {
    case core::PressDirection::Subtract:
        Image[slot]->setCursor(widgets::MinusCursor());
        break;
    case core::PressDirection::Add:
        Image[slot]->setCursor(widgets::PlusCursor());
        break;
    case core::PressDirection::None:
        break;
    }
}
