// The selected team.
#include "board/selection.h"

#include <QTimer>

#include "board/boardwindow.h"
#include "board/scoring.h"
#include "widgets/picturebox.h"

namespace {

constexpr int kSelectionMs = 20000;

}  // namespace

BoardSelection::BoardSelection(BoardWindow& board) : QObject(&board), board_(board), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(kSelectionMs);
    connect(timer_, &QTimer::timeout, this, &BoardSelection::clear);
}

void BoardSelection::select(int slot) {
    if (!board_.isSlotShown(slot)) return;
    // Restarted before the same-slot return, so selecting the slot again still renews its time.
    timer_->start();
    if (slot == slot_) return;
    slot_ = slot;
    board_.showSelectionFrame(board_.tile(slot)->geometry());
    emit changed(slot);
}

void BoardSelection::followTile() {
    if (slot_) board_.showSelectionFrame(board_.tile(slot_)->geometry());
}

void BoardSelection::clear() {
    timer_->stop();
    if (!slot_) return;
    // Zeroed before the signal, so a receiver that asks slot() already gets 0.
    slot_ = 0;
    board_.hideSelectionFrame();
    emit changed(0);
}

void BoardSelection::keepAlive() {
    if (slot_) timer_->start();
}

void BoardSelection::selectNeighbour(int step) {
    // With no selection the search starts one step outside the range: +1 from kSlotCount wraps to
    // slot 1, -1 from slot 1 wraps to kSlotCount.
    int slot = slot_ ? slot_ : (step > 0 ? core::kSlotCount : 1);
    // At most one full round, so it ends with nothing selected anew when no slot is shown; the
    // last try is the starting slot itself.
    for (int i = 0; i < core::kSlotCount; ++i) {
        slot = (slot - 1 + step + core::kSlotCount) % core::kSlotCount + 1;
        if (board_.isSlotShown(slot)) {
            select(slot);
            return;
        }
    }
}

void BoardSelection::press(core::PressDirection direction) {
    // This also catches a selected slot hidden since: the key moves on to the next shown slot
    // without scoring.
    if (!board_.isSlotShown(slot_)) {
        selectNeighbour(+1);
        return;
    }
    timer_->start();
    board_.scoring().press(slot_, direction, core::PressSource::Key);
}
