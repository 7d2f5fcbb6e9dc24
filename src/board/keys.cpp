// The board's keys: one watcher of the application's key presses that acts on those of the
// key table for the board's windows, whichever child has the focus. Qt would otherwise move
// the focus on Tab and let focused children take the arrows.
#include <QApplication>
#include <QKeyEvent>

#include "board/boardwindow.h"
#include "board/boardconsole.h"
#include "board/countdown.h"
#include "board/ranking.h"
#include "board/scoring.h"
#include "core/keytable.h"
#include "widgets/errorbox.h"

namespace {

class BoardKeys : public QObject {
public:
    explicit BoardKeys(BoardWindow* board) : QObject(board), board_(board) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            lastRelease_ = {key->key(), key->timestamp()};
            return false;
        }
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !board_->isKeyWindow(widget->window()) || QApplication::activeModalWidget()) return false;
        // What is typed into a field marked as one to type in (the console's remote port and
        // PIN, the countdown's seconds) is the field's.
        for (const QWidget* w = widget; w; w = w->parentWidget())
            if (w->property(kTypingField).toBool()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const std::optional<core::KeyBinding> binding = core::KeyBindingFor(key->key(), key->modifiers());
        if (!binding) return false;
        // Claimed ahead of any shortcut, then acted on when it arrives as a key press.
        key->accept();
        const bool isRepeat = repeated(*key);
        if (type == QEvent::KeyPress && !isRepeat) lastPress_ = {key->key(), key->timestamp()};
        const bool heldOnly = isRepeat && !core::ActsOnRepeat(binding->command);
        if (type == QEvent::KeyPress && !heldOnly)
            widgets::unguarded([&] { board_->runKeyCommand(*binding); });
        return true;
    }

private:
    // X repeats a held key as a release and a press at the same time, the first a good while
    // after the key went down. Qt marks the press as a repeat only when it finds it already
    // queued behind the release, which on a busy connection it often is not. Only keys of the
    // window system (with a scan code) are judged by their times: synthetic ones are stamped
    // when they are handled.
    bool repeated(const QKeyEvent& press) const {
        constexpr quint64 kRepeatDelayMs = 100;  // X's own is 660 by default
        return press.isAutoRepeat() ||
               (press.nativeScanCode() != 0 && press.timestamp() != 0 && lastRelease_.key == press.key() &&
                lastRelease_.timestamp == press.timestamp() && lastPress_.key == press.key() &&
                press.timestamp() >= lastPress_.timestamp + kRepeatDelayMs);
    }
    struct Stroke {
        int key = 0;
        quint64 timestamp = 0;
    } lastRelease_, lastPress_;
    BoardWindow* board_;
};

}  // namespace

void BoardWindow::setupKeys() {
    keyWindows_.push_back(this);
    qApp->installEventFilter(new BoardKeys(this));
    // Installed last, so that it sees every key before the key table takes it.
    setupSelection();
}

void BoardWindow::addKeyWindow(QWidget* window) { keyWindows_.push_back(window); }

bool BoardWindow::isKeyWindow(const QWidget* window) const {
    for (const QPointer<QWidget>& w : keyWindows_)
        if (w == window) return true;
    return false;
}

void BoardWindow::runKeyCommand(const core::KeyBinding& binding) {
    switch (binding.command) {
    case core::KeyCommand::Undo:
        scoring_->undo();
        break;
    case core::KeyCommand::Redo:
        scoring_->redo();
        break;
    case core::KeyCommand::SelectSlot:
        selectSlot(binding.slot);
        break;
    case core::KeyCommand::SelectNext:
        selectNeighbour(+1);
        break;
    case core::KeyCommand::SelectPrevious:
        selectNeighbour(-1);
        break;
    case core::KeyCommand::Add:
        pressSelected(core::PressDirection::Add);
        break;
    case core::KeyCommand::Subtract:
        pressSelected(core::PressDirection::Subtract);
        break;
    case core::KeyCommand::ToggleFullScreen:
        toggleFullScreen();
        break;
    case core::KeyCommand::EnterFullScreen:
        enterFullScreen();
        break;
    case core::KeyCommand::Escape:
        if (selectedSlot_) clearSelection();
        else leaveFullScreen();
        break;
    case core::KeyCommand::ToggleConsole:
        console_->toggle();
        break;
    case core::KeyCommand::StartOrPauseCountdown:
        countdown_->startOrPause();
        break;
    case core::KeyCommand::ResetCountdown:
        countdown_->reset();
        break;
    case core::KeyCommand::ToggleRanking:
        ranking_->toggle();
        break;
    default:
        break;
    }
}
