// The console as the board's part: opening and closing it, and the board's moves between
// screens that make room for it.
#include "board/boardconsole.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <algorithm>

#include "board/boardwindow.h"
#include "board/console.h"
#include "board/input.h"
#include "core/consolescreens.h"
#include "widgets/errorbox.h"

// Moves a window onto a screen; the caller shows it afterwards. Screens of one desktop are
// told apart by place, so the window also moves into the screen's area. On a screen of its
// own (another X screen) the window is made anew, and a window moved there while shown
// would stay unmapped: it is hidden first.
void putOnScreen(QWidget* window, QScreen* target) {
    if (!target || window->screen() == target) return;
    if (!window->screen() || !window->screen()->virtualSiblings().contains(target)) window->hide();
    window->setScreen(target);
    window->move(target->availableGeometry().topLeft());
}

BoardConsole::BoardConsole(BoardWindow* board) : board_(board) {
    connect(qApp, &QGuiApplication::screenRemoved, this,
            [this](QScreen* gone) { widgets::unguarded([&] { screenRemoved(gone); }); });
}

BoardConsole::~BoardConsole() = default;

void BoardConsole::toggle() {
    if (open_) close();
    else open();
}

void BoardConsole::open() {
    if (open_) return;
    if (!window_) {
        window_ = std::make_unique<OperatorConsole>(board_);
        board_->input().addKeyWindow(window_.get());
        window_->winId();
        window_->windowHandle()->installEventFilter(this);
    }
    open_ = true;
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* boardScreen = board_->screen();
    const core::ConsoleScreens where = core::ScreensForConsole(int(screens.size()), int(screens.indexOf(boardScreen)));
    QScreen* consoleScreen = screens.value(where.console, boardScreen);
    window_->setScreen(consoleScreen);
    if (where.board != where.console) {
        boardBefore_ = {boardScreen, board_->windowState()};
        boardMoved_ = true;
        // Opened again on the same screen, the console keeps the place and size it had.
        if (placedOn_ != consoleScreen) {
            checkFrame_ = true;
            const QMargins frame = likelyFrame();
            const QRect area = consoleScreen->availableGeometry().marginsRemoved(frame);
            window_->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                                     window_->sizeFor(area.size()), area));
        }
        keepAbove(false);
        window_->show();
        putOnScreen(board_, screens[where.board]);
        board_->showFullScreen();  // also when already full screen: the move may have hidden it
    } else {
        if (placedOn_ != consoleScreen) {
            placeBeside();
            checkFrame_ = true;
        }
        keepAbove(true);
        window_->show();
    }
    placedOn_ = consoleScreen;
    window_->raise();
    window_->activateWindow();
    emit openChanged(true);
}

void BoardConsole::close() {
    if (!open_) return;
    open_ = false;
    checkFrame_ = false;
    window_->hide();
    if (boardMoved_) {
        boardMoved_ = false;
        putOnScreen(board_, boardBefore_.screen ? boardBefore_.screen.data() : board_->screen());
        if (boardBefore_.state & Qt::WindowFullScreen) board_->showFullScreen();
        else if (boardBefore_.state & Qt::WindowMaximized) board_->showMaximized();
        else board_->showNormal();
    }
    board_->activateWindow();
    emit openChanged(false);
}

// On a shared screen the console keeps above the board; on a screen of its own it is a
// window like any other.
void BoardConsole::keepAbove(bool above) {
    window_->winId();  // the native window, to hang the console on the board
    if (QWindow* window = window_->windowHandle()) window->setTransientParent(above ? board_->windowHandle() : nullptr);
}

// The console's frame once it has one; before, no less than the board's nor than a common
// window manager's: the frame counts for being wholly on the screen.
QMargins BoardConsole::likelyFrame() const {
    if (const QWindow* window = window_->windowHandle(); window && !window->frameMargins().isNull())
        return window->frameMargins();
    QMargins frame(8, 32, 8, 8);
    if (const QWindow* board = board_->windowHandle()) {
        const QMargins b = board->frameMargins();
        frame = QMargins(std::max(frame.left(), b.left()), std::max(frame.top(), b.top()),
                         std::max(frame.right(), b.right()), std::max(frame.bottom(), b.bottom()));
    }
    return frame;
}

void BoardConsole::placeBeside() {
    const QMargins frame = likelyFrame();
    const QRect area = board_->screen()->availableGeometry();
    const QSize inner = window_->sizeFor(area.marginsRemoved(frame).size());
    const QSize outer(inner.width() + frame.left() + frame.right(), inner.height() + frame.top() + frame.bottom());
    // The client's place: the frame the window manager adds stays within the frame's place.
    window_->setGeometry(core::ConsoleBesideBoard(area, board_->frameGeometry(), outer).marginsRemoved(frame));
}

// Until the window manager has framed and placed the console (its frame is known), each of
// its moves is checked.
bool BoardConsole::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (checkFrame_ && window_ && watched == window_->windowHandle() &&
        (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize) && window_->windowHandle()->isExposed())
        QMetaObject::invokeMethod(this, [this] { widgets::unguarded([&] { keepFrameOnScreen(); }); }, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void BoardConsole::keepFrameOnScreen() {
    if (!open_ || !checkFrame_ || !window_->screen() || window_->windowHandle()->frameMargins().isNull()) return;
    const QRect area = window_->screen()->availableGeometry();
    const QRect frame = window_->frameGeometry();
    checkFrame_ = false;
    if (area.contains(frame)) return;
    const QMargins margins(window_->x() - frame.x(), window_->y() - frame.y(),
                           frame.right() - window_->geometry().right(), frame.bottom() - window_->geometry().bottom());
    const QSize size = frame.size().boundedTo(area.size());
    if (size != frame.size())
        window_->resize(size.width() - margins.left() - margins.right(), size.height() - margins.top() - margins.bottom());
    const int left = std::clamp(frame.x(), area.x(), area.x() + area.width() - size.width());
    const int top = std::clamp(frame.y(), area.y(), area.y() + area.height() - size.height());
    window_->move(left, top);
}

// Told before the toolkit moves what was left on the screen to the primary one.
void BoardConsole::screenRemoved(QScreen* gone) {
    const bool boardGone = board_->screen() == gone;
    const bool consoleGone = open_ && window_->screen() == gone;
    if (!boardGone && !consoleGone) return;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary || primary == gone) return;
    if (boardGone) {
        putOnScreen(board_, open_ && !consoleGone ? window_->screen() : primary);
        board_->showMaximized();
        boardMoved_ = false;
    }
    if (consoleGone) {
        putOnScreen(window_.get(), board_->screen());
        placeBeside();
        placedOn_ = board_->screen();
        window_->show();
    }
    if (open_ && window_->screen() == board_->screen()) {
        keepAbove(true);
        window_->raise();
    }
}
