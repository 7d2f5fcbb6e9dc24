// Presses on the tiles: the score arithmetic applied to the score labels, and the pointer.
#include <optional>
#include <string>

#include "board/boardwindow.h"
#include "core/failure.h"
#include "core/scoring.h"
#include "widgets/cursors.h"
#include "widgets/picturebox.h"

void BoardWindow::pressTile(int slot, Qt::MouseButton, int x) {
    // Every tile counts against tile 1's midline.
    pressSlot(slot, core::DirectionAt(x, tiles_[1]->width() / 2), core::PressSource::Pointer);
}

void BoardWindow::pressSlot(int slot, core::PressDirection direction, core::PressSource source) {
    // Handed over: the new board took these scores; a change now would be lost.
    if (handingOver()) return;
    core::guarded([&] {
        if (!scores_.press(slot, scoreStep_, direction, source)) return;
        if (soundSwitch_ == "1") {
            startLoadingSounds();
            const Sounds& sounds = sounds_.get();
            (direction == core::PressDirection::Add ? sounds.add : sounds.subtract).play();
        }
    });
    requestRecentre();
}

void BoardWindow::undo() {
    if (handingOver()) return;
    history_.undo();
    requestRecentre();
}

void BoardWindow::redo() {
    if (handingOver()) return;
    history_.redo();
    requestRecentre();
}

void BoardWindow::showPressCursor(int slot, int x) {
    switch (core::DirectionAt(x, tiles_[slot]->width() / 2)) {
    case core::PressDirection::Subtract:
        tiles_[slot]->setCursor(widgets::MinusCursor());
        break;
    case core::PressDirection::Add:
        tiles_[slot]->setCursor(widgets::PlusCursor());
        break;
    case core::PressDirection::None:
        break;
    }
}
