// The selected team: the frame around its tile, the keys that move it and score it, and what
// ends it (a press anywhere on the board, Esc, or a while without a key).
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <functional>

#include "board/boardwindow.h"
#include "board/scoring.h"
#include "widgets/picturebox.h"
#include "widgets/selectionframe.h"

namespace {

constexpr int kSelectionMs = 20000;

// Sees every event of the application before anyone else acts on it, and lets it go on.
class EventWatch : public QObject {
public:
    EventWatch(QObject* parent, std::function<void(QObject*, QEvent*)> watch)
        : QObject(parent), watch_(std::move(watch)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        watch_(watched, event);
        return false;
    }

private:
    std::function<void(QObject*, QEvent*)> watch_;
};

}  // namespace

void BoardWindow::setupSelection() {
    selectionFrame_ = new widgets::SelectionFrame(canvas_);
    selectionTimer_ = new QTimer(this);
    selectionTimer_->setSingleShot(true);
    selectionTimer_->setInterval(kSelectionMs);
    connect(selectionTimer_, &QTimer::timeout, this, &BoardWindow::clearSelection);
    qApp->installEventFilter(new EventWatch(this, [this](QObject* watched, QEvent* event) {
        if (!selectedSlot_) return;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A press of any button anywhere on the board ends the selection; the press goes on.
            if (widget->window() == this) clearSelection();
            break;
        case QEvent::KeyPress:
            // Any key for the board keeps it for another while.
            if (isKeyWindow(widget->window()) && !QApplication::activeModalWidget()) selectionTimer_->start();
            break;
        default:
            break;
        }
    }));
}

bool BoardWindow::isSlotShown(int slot) const {
    return slot >= 1 && slot <= core::kSlotCount && !tile(slot)->isHidden();
}

void BoardWindow::selectSlot(int slot) {
    if (!isSlotShown(slot)) return;
    selectionTimer_->start();
    if (slot == selectedSlot_) return;
    selectedSlot_ = slot;
    selectionFrame_->surround(tile(slot)->geometry());
    emit selectionChanged(slot);
}

void BoardWindow::followSelectedTile() {
    if (selectedSlot_) selectionFrame_->surround(tile(selectedSlot_)->geometry());
}

void BoardWindow::clearSelection() {
    selectionTimer_->stop();
    if (!selectedSlot_) return;
    selectedSlot_ = 0;
    selectionFrame_->hide();
    emit selectionChanged(0);
}

void BoardWindow::selectNeighbour(int step) {
    // From no selection, the next is the first shown slot and the previous the last.
    int slot = selectedSlot_ ? selectedSlot_ : (step > 0 ? core::kSlotCount : 1);
    for (int i = 0; i < core::kSlotCount; ++i) {
        slot = (slot - 1 + step + core::kSlotCount) % core::kSlotCount + 1;
        if (isSlotShown(slot)) {
            selectSlot(slot);
            return;
        }
    }
}

void BoardWindow::pressSelected(core::PressDirection direction) {
    if (!isSlotShown(selectedSlot_)) {
        selectNeighbour(+1);
        return;
    }
    selectionTimer_->start();
    scoring_->press(selectedSlot_, direction, core::PressSource::Key);
}
