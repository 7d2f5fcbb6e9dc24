// The board's window: what it is made of and owns, the re-centring pass, the scroll range and
// the window's own states (maximised, restored), and its first frame.
#include "board/boardwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "board/boardconsole.h"
#include "board/changelog.h"
#include "board/console.h"
#include "board/fullscreen.h"
#include "board/handover.h"
#include "board/input.h"
#include "board/journal.h"
#include "board/menu.h"
#include "board/countdown.h"
#include "board/ranking.h"
#include "board/scoring.h"
#include "board/selection.h"
#include "core/placement.h"
#include "core/settingsvalues.h"
#include "remote/server.h"
#include "widgets/aalabel.h"
#include "widgets/cursors.h"
#include "widgets/errorbox.h"
#include "widgets/messagebox.h"
#include "widgets/notice.h"
#include "widgets/picturebox.h"
#include "widgets/selectionframe.h"

using widgets::AALabel;

BoardWindow::BoardWindow(QWidget* parent) : BoardWindow(std::nullopt, parent) {}

BoardWindow::BoardWindow(std::optional<core::HandOff> carried, QWidget* parent) : QWidget(parent), restart_(std::make_unique<BoardRestart>(*this, std::move(carried))) {
    AALabel::StartLoadingFonts();
    // The undo history observes the scores before any view does.
    scoring_ = std::make_unique<BoardScoring>(*this, scores_);
    buildDesign();
    // The score labels are views of the scores.
    scores_.observe([this](const core::ScoreChange& change) {
        for (int slot = 1; slot <= core::kSlotCount; ++slot)
            if (change.changed(slot)) scoreLabel(slot)->setText(change.after[size_t(slot - 1)]);
    });
    console_ = std::make_unique<BoardConsole>(this);
    fullScreen_ = std::make_unique<BoardFullScreen>(*this);
    menu_ = new BoardMenu(*this);
    selectionFrame_ = new widgets::SelectionFrame(canvas_);
    selectionFrame_->setObjectName("SelectionFrame");
    selection_ = new BoardSelection(*this);
    input_ = new BoardInput(*this);
    applySettingsAtStart();
    countdown_ = new BoardCountdown(this);
    if (restart_->carried()) countdown_->takeOver(restart_->carried()->countdown);
    ranking_ = new BoardRanking(this);
    changeLog_ = new BoardChangeLog(this);
    journal_ = std::make_unique<BoardJournal>(*this, restart_->carried());
    journal_->start();
    setupRemote();
    // Scores change on every press: their font is made here once the board is up.
    whenFirstFrameDrawn([this] { scoreLabel(1)->warmUp("-0123456789"); });
    placeDesignedWindow();
}

BoardWindow::~BoardWindow() {
    // The board's watchers of the application's events are its children: they stop watching
    // before the board is taken apart, so that no event reaches a board half destroyed.
    for (QObject* child : children()) qApp->removeEventFilter(child);
}

void BoardWindow::pressTile(int slot, Qt::MouseButton button, int x) {
    if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton) return;
    // Every tile counts against tile 1's midline.
    scoring_->press(slot, core::DirectionAt(x, tiles_[1]->width() / 2), core::PressSource::Pointer);
}

// The pointer over a tile, or over a label at column x of that tile, shows which way a press
// there counts; on the midline it keeps its shape.
void BoardWindow::showPressCursor(QWidget* under, int slot, int x) {
    switch (core::DirectionAt(x, tiles_[slot]->width() / 2)) {
    case core::PressDirection::Subtract:
        under->setCursor(widgets::MinusCursor());
        break;
    case core::PressDirection::Add:
        under->setCursor(widgets::PlusCursor());
        break;
    case core::PressDirection::None:
        break;
    }
}

int BoardWindow::shownTileAt(QPoint inClient, int ownSlot) const {
    if (isSlotShown(ownSlot) && tiles_[size_t(ownSlot)]->geometry().contains(inClient)) return ownSlot;
    for (int slot = 1; slot <= core::kSlotCount; ++slot)
        if (isSlotShown(slot) && tiles_[size_t(slot)]->geometry().contains(inClient)) return slot;
    return 0;
}

// A press on a name or score label counts where it falls on the tile beneath, as one on the
// tile would; the label still takes the event, so nothing behind it sees the press.
void BoardWindow::labelPointerEvent(AALabel* label, int ownSlot, QMouseEvent* event) {
    const QPoint inClient = label->mapTo(canvas_, event->position().toPoint());
    const int slot = shownTileAt(inClient, ownSlot);
    if (!slot) {
        if (event->type() == QEvent::MouseMove) label->unsetCursor();
        return;
    }
    const int x = inClient.x() - tiles_[size_t(slot)]->x();
    if (event->type() == QEvent::MouseMove) showPressCursor(label, slot, x);
    else pressTile(slot, event->button(), x);
}

void BoardWindow::showMaximisedFromFullScreen() {
    leavingFullScreen_ = true;
    showMaximized();
}

bool BoardWindow::isSlotShown(int slot) const {
    return slot >= 1 && slot <= core::kSlotCount && !tiles_[size_t(slot)]->isHidden();
}

void BoardWindow::showSelectionFrame(const QRect& tile) { selectionFrame_->surround(tile); }

void BoardWindow::hideSelectionFrame() { selectionFrame_->hide(); }

QWidget* BoardWindow::boxOwner() {
    if (console_->isOpen()) return console_->window();
    return this;
}

void BoardWindow::tell(const QString& text) {
    notices_ << text;
    if (console_->isOpen()) console_->window()->showNotice(text);
    else widgets::ShowNotice(this, text);
}

void BoardWindow::comeToFront() {
    QList<QWidget*> windows{this};
    if (console_->isOpen()) windows << console_->window();
    for (QWidget* window : windows) {
        if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
    }
    // The keyboard goes where the operator works: the console when it is open.
    windows.last()->activateWindow();
}

void BoardWindow::firstShown() {
    if (!widgets::unguarded([&] { placeTitleFromFile(); })) return;
    requestRecentre();
}

void BoardWindow::windowResized() {
    core::guarded([&] { centreLabels(); });
    widgets::unguarded([&] { placeTitleFromFile(); });
}

bool BoardWindow::recentrePending() const { return recentreTimer_->isActive(); }

void BoardWindow::requestRecentre() {
    if (!recentreTimer_->isActive()) recentreTimer_->start();
}

int BoardWindow::labelWidth(const AALabel* label) const { return pass_.width(label); }

void BoardWindow::placeLabelLeft(AALabel* label, int left) {
    if (!pass_.placeLeft(label, left)) label->move(left, label->y());
}

void BoardWindow::runRecentrePass() {
    // Labels whose text or font changed take their new size when drawn. Off screen the pass
    // waits for that draw; on screen they are drawn with the pass, which centres them with
    // their new sizes.
    const QWindow* window = windowHandle();
    const bool onScreen = window && window->isExposed();
    std::array<bool, 22> drawing{};
    for (int i = 1; i <= 21; ++i) {
        const AALabel* label = labels_[i];
        drawing[i] = label->sizePending() && label->isVisible();
        if (drawing[i] && !onScreen) {
            // The labels' first draw restarts the pass.
            waitingForDraw_ = true;
            recentreTimer_->stop();
            return;
        }
    }
    waitingForDraw_ = false;
    ++recentrePasses_;
    pass_.begin(labels_, drawing);
    // A title left that is not a whole number was reported when the window was shown and is
    // reported on every resize; here it only leaves the title where it is, and the labels
    // are centred all the same.
    placeTitle(settings_.current());
    centreLabels();
    pass_.end();
    recentreTimer_->stop();
}

void BoardWindow::labelResized() {
    if (waitingForDraw_ && !recentreTimer_->isActive()) recentreTimer_->start();
}

// Names and scores stay inside their tile, with a margin on either side.
void BoardWindow::keepTextInTile(int slot) {
    const int width = tiles_[slot]->width();
    const int room = std::max(1, width - 2 * std::max(2, width / 16));
    nameLabel(slot)->setWidthLimit(room);
    scoreLabel(slot)->setWidthLimit(room);
}

void BoardWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Windows may resize the window while it is being built (its designed size clamped to a
    // smaller screen), before it has a client area.
    if (!scroll_) return;
    scroll_->setGeometry(rect());
    if (autoLayout_) layOutForScreen();
    updateScrollRange();
    windowResized();
    if ((windowState() & Qt::WindowMaximized) && fillsScreen()) givenScreen_ = true;
    if (leavingFullScreen_ && !(windowState() & Qt::WindowFullScreen) && fillsScreen()) leavingFullScreen_ = false;
    if (restorePending_) restoreIfGiven();
}

void BoardWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (QWindow* window = windowHandle(); window && !exposeWatched_) {
        exposeWatched_ = true;
        window->installEventFilter(this);
    }
    if (shown_ || event->spontaneous()) return;
    shown_ = true;
    firstShown();
}

void BoardWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || restoredSizeFixed_) return;
    const auto old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    // Some window managers report the window "normal" before they ever give it the screen,
    // and then give it the whole screen all the same: that size stands. The restored bounds
    // apply to a window that was given the screen, once it is given less, as a restore does.
    // Leaving full screen, some (openbox) report the window normal and give it its restored
    // size for a moment before they maximise it: that is no restore.
    if ((old & Qt::WindowMaximized) && givenScreen_ && !leavingFullScreen_ &&
        !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        restorePending_ = true;
        restoreIfGiven();
    }
}

bool BoardWindow::fillsScreen() const {
    const QScreen* screen = this->screen();
    // Leeway for a frame that the window system may not have measured yet.
    const QSize full = screen ? screen->availableGeometry().size() - QSize(40, 80) : QSize();
    return screen && width() >= full.width() && height() >= full.height();
}

void BoardWindow::restoreIfGiven() {
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) {
        restorePending_ = false;
        return;
    }
    if (fillsScreen()) return;
    restorePending_ = false;
    restoredSizeFixed_ = true;
    move(373, 124);
    applyRestoredSize();
}

void BoardWindow::applyRestoredSize() {
    // The restored bounds are the window's outer size. A frame that drops its borders while
    // maximised may still be measured so at the state change: the first move or resize that
    // shows another frame sets the size once more.
    QMargins m;
    if (const QWindow* window = windowHandle()) m = window->frameMargins();
    restoredMargins_ = restoredMargins_ ? std::optional<QMargins>() : m;
    resize(1320 - m.left() - m.right(), 680 - m.top() - m.bottom());
}

bool BoardWindow::event(QEvent* event) {
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && restoredMargins_ &&
        windowHandle() && windowHandle()->frameMargins() != *restoredMargins_)
        applyRestoredSize();
    // A pending pass runs before the frame that would show changed labels at their old
    // places, so that they come up sized and centred at once.
    if (event->type() == QEvent::UpdateRequest && recentreTimer_->isActive()) runRecentrePass();
    return QWidget::event(event);
}

bool BoardWindow::eventFilter(QObject* watched, QEvent* event) {
    // The first frame after an expose is drawn at once, without an update request: a pending
    // pass runs before it, so that labels never show at their old places or sizes.
    if (watched == windowHandle()) {
        if (event->type() == QEvent::Expose && windowHandle()->isExposed()) {
            if (recentreTimer_->isActive() || waitingForDraw_) runRecentrePass();
            // The frame is drawn while the expose is handled, before this runs.
            if (!firstFrameDrawn_) QTimer::singleShot(0, this, [this] { runAfterFirstFrame(); });
        }
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Resize)
        for (int slot = 1; slot <= 10; ++slot)
            if (watched == tiles_[slot]) keepTextInTile(slot);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        for (int i = 1; i <= 20; ++i)
            if (watched == labels_[size_t(i)]) {
                widgets::unguarded([&] { labelPointerEvent(labels_[size_t(i)], i > 10 ? i - 10 : i, static_cast<QMouseEvent*>(event)); });
                break;
            }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        scheduleScrollRange();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void BoardWindow::whenFirstFrameDrawn(std::function<void()> call) {
    if (firstFrameDrawn_) QTimer::singleShot(0, this, std::move(call));
    else afterFirstFrame_.push_back(std::move(call));
}

void BoardWindow::runAfterFirstFrame() {
    if (firstFrameDrawn_) return;
    firstFrameDrawn_ = true;
    for (auto& call : std::exchange(afterFirstFrame_, {})) call();
}

void BoardWindow::scheduleScrollRange() {
    if (scrollRangePending_) return;
    scrollRangePending_ = true;
    QMetaObject::invokeMethod(this, [this] { updateScrollRange(); }, Qt::QueuedConnection);
}

// Scroll bars appear when a shown tile or label reaches past the client area, as far as
// the content needs; the background always fills what is visible.
void BoardWindow::updateScrollRange() {
    scrollRangePending_ = false;
    int right = 0, bottom = 0;
    for (QWidget* w : canvas_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == background_ || w == selectionFrame_ || w->isHidden()) continue;
        right = std::max(right, w->geometry().right() + 1);
        bottom = std::max(bottom, w->geometry().bottom() + 1);
    }
    const QSize full = scroll_->size();
    const int barWidth = scroll_->verticalScrollBar()->sizeHint().width();
    const int barHeight = scroll_->horizontalScrollBar()->sizeHint().height();
    bool horizontal = right > full.width();
    bool vertical = bottom > full.height() - (horizontal ? barHeight : 0);
    if (vertical && !horizontal) horizontal = right > full.width() - barWidth;
    scroll_->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const QSize view(full.width() - (vertical ? barWidth : 0), full.height() - (horizontal ? barHeight : 0));
    canvas_->resize(std::max(right, view.width()), std::max(bottom, view.height()));
    fitBackground();
}

void BoardWindow::fitBackground() {
    const QSize view = scroll_->viewport()->size();
    background_->setGeometry(scroll_->horizontalScrollBar()->value(), scroll_->verticalScrollBar()->value(),
                          view.width(), view.height());
}

bool BoardWindow::askToClose() {
    return widgets::AskYesNo(
        boxOwner(), QStringLiteral("程序即将关闭退出！点\"是\"退出程序，点\"否\"返回程序！"));
}

// Every close of the window asks, whoever asks for it. Ending the application directly
// (core::EndApplication) closes no window and so asks nothing.
void BoardWindow::closeEvent(QCloseEvent* event) {
    bool mayClose = false;
    widgets::unguarded([&] { mayClose = askToClose(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    // A board that ends normally leaves no journal behind.
    journal_->end();
    remoteServer().stop();
    event->accept();
    if (OperatorConsole* window = console_->window()) window->hide();
}
