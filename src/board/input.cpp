// The board's input: the pointer's presses, the keys and the menu's release.
#include "board/input.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "board/boardconsole.h"
#include "board/boardwindow.h"
#include "board/countdown.h"
#include "board/fullscreen.h"
#include "board/menu.h"
#include "board/ranking.h"
#include "board/scoring.h"
#include "board/selection.h"
#include "widgets/errorbox.h"

BoardInput::BoardInput(BoardWindow& board) : QObject(&board), board_(board) {
    keyWindows_.push_back(&board);
    qApp->installEventFilter(this);
}

void BoardInput::addKeyWindow(QWidget* window) { keyWindows_.push_back(window); }

bool BoardInput::isKeyWindow(const QWidget* window) const {
    for (const QPointer<QWidget>& w : keyWindows_)
        if (w == window) return true;
    return false;
}

bool BoardInput::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyRelease: {
        const auto* release = static_cast<QKeyEvent*>(event);
        lastRelease_ = {release->key(), release->timestamp()};
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A press of any button anywhere on the board ends the selection and holds the ranking
        // still; the press goes on.
        if (widget && widget->window() == &board_) {
            if (board_.selection().slot()) board_.selection().clear();
            board_.ranking().pressed();
        }
        return false;
    case QEvent::KeyPress:
        // Any key for the board keeps the selection for another while, whatever the key table
        // makes of it.
        if (widget && isKeyWindow(widget->window()) && !QApplication::activeModalWidget())
            board_.selection().keepAlive();
        return widget && key(widget, static_cast<QKeyEvent*>(event));
    case QEvent::ShortcutOverride:
        return widget && key(widget, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonRelease:
    case QEvent::ContextMenu:
        return widget && menuRequest(widget, event);
    default:
        return false;
    }
}

bool BoardInput::key(QWidget* widget, QKeyEvent* key) {
    if (!isKeyWindow(widget->window()) || QApplication::activeModalWidget()) return false;
    // What is typed into a field marked as one to type in (the console's remote port and
    // PIN, the countdown's seconds) is the field's.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->property(kTypingField).toBool()) return false;
    const std::optional<core::KeyBinding> binding = core::KeyBindingFor(key->key(), key->modifiers());
    if (!binding) return false;
    // Claimed ahead of any shortcut, then acted on when it arrives as a key press.
    key->accept();
    const bool isPress = key->type() == QEvent::KeyPress;
    const bool isRepeat = repeated(*key);
    if (isPress && !isRepeat) lastPress_ = {key->key(), key->timestamp()};
    const bool heldOnly = isRepeat && !core::ActsOnRepeat(binding->command);
    if (isPress && !heldOnly) widgets::unguarded([&] { runKeyCommand(*binding); });
    return true;
}

// X repeats a held key as a release and a press at the same time, the first a good while
// after the key went down. Qt marks the press as a repeat only when it finds it already
// queued behind the release, which on a busy connection it often is not. Only keys of the
// window system (with a scan code) are judged by their times: synthetic ones are stamped
// when they are handled.
bool BoardInput::repeated(const QKeyEvent& press) const {
    constexpr quint64 kRepeatDelayMs = 100;  // X's own is 660 by default
    return press.isAutoRepeat() ||
           (press.nativeScanCode() != 0 && press.timestamp() != 0 && lastRelease_.key == press.key() &&
            lastRelease_.timestamp == press.timestamp() && lastPress_.key == press.key() &&
            press.timestamp() >= lastPress_.timestamp + kRepeatDelayMs);
}

bool BoardInput::menuRequest(QWidget* widget, QEvent* event) {
    if (widget != &board_ && !board_.isAncestorOf(widget)) return false;
    if (event->type() == QEvent::ContextMenu) {
        auto* request = static_cast<QContextMenuEvent*>(event);
        if (request->reason() == QContextMenuEvent::Keyboard) board_.menu().popupAt(request->globalPos());
        return true;
    }
    auto* release = static_cast<QMouseEvent*>(event);
    if (release->button() != Qt::RightButton) return false;
    board_.menu().popupAt(release->globalPosition().toPoint());
    return true;
}

void BoardInput::runKeyCommand(const core::KeyBinding& binding) {
    BoardSelection& selection = board_.selection();
    switch (binding.command) {
    case core::KeyCommand::Undo:
        board_.scoring().undo();
        break;
    case core::KeyCommand::Redo:
        board_.scoring().redo();
        break;
    case core::KeyCommand::SelectSlot:
        selection.select(binding.slot);
        break;
    case core::KeyCommand::SelectNext:
        selection.selectNeighbour(+1);
        break;
    case core::KeyCommand::SelectPrevious:
        selection.selectNeighbour(-1);
        break;
    case core::KeyCommand::Add:
        selection.press(core::PressDirection::Add);
        break;
    case core::KeyCommand::Subtract:
        selection.press(core::PressDirection::Subtract);
        break;
    case core::KeyCommand::ToggleFullScreen:
        board_.fullScreen().toggle();
        break;
    case core::KeyCommand::EnterFullScreen:
        board_.fullScreen().enter();
        break;
    case core::KeyCommand::Escape:
        if (selection.slot()) selection.clear();
        else board_.fullScreen().leave();
        break;
    case core::KeyCommand::ToggleConsole:
        board_.console().toggle();
        break;
    case core::KeyCommand::StartOrPauseCountdown:
        board_.countdown().startOrPause();
        break;
    case core::KeyCommand::ResetCountdown:
        board_.countdown().reset();
        break;
    case core::KeyCommand::ToggleRanking:
        board_.ranking().toggle();
        break;
    default:
        break;
    }
}
