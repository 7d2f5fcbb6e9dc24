// The board's side of a settings save's hand-over: what it hands to the new instance, how
// it waits for it, and how a carried-over board comes back where the old one stood.
#include <QGuiApplication>
#include <QScreen>

#include "board/changelog.h"
#include "board/countdown.h"
#include "board/boardconsole.h"
#include "board/console.h"
#include "board/journal.h"
#include "board/boardwindow.h"
#include "board/handover.h"
#include "core/consolescreens.h"
#include "core/system.h"
#include "remote/server.h"
#include "widgets/messagebox.h"

namespace {

const QString kRestarting = QStringLiteral(" (正在重启)");

QScreen* screenNamed(const QString& name, int index) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens)
        if (!name.isEmpty() && screen->name() == name) return screen;
    return screens.value(index, QGuiApplication::primaryScreen());
}

}  // namespace

BoardRestart::BoardRestart(BoardWindow& board, std::optional<core::HandOff> carried)
    : board_(board), carried_(std::move(carried)) {}

BoardRestart::~BoardRestart() = default;

bool BoardRestart::handOver() {
    if (successor_) return true;
    core::HandOff handOff;
    handOff.record = board_.journal().record();
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (QScreen* board = board_.screen()) {
        handOff.boardScreen = board->name();
        handOff.boardScreenIndex = int(screens.indexOf(board));
    }
    handOff.boardPlace = board_.isFullScreen() ? core::WindowPlace::FullScreen : core::WindowPlace::Maximised;
    const BoardConsole& console = board_.console();
    handOff.consoleOpen = console.isOpen();
    handOff.changeLog = board_.changeLog().handOver();
    handOff.changedSinceStart = board_.scores().changedSinceStart();
    handOff.countdown = board_.countdown().state().carried();
    // The new board listens on the same port with the same PIN: this one lets go of it now.
    remote::Server& remote = board_.remoteServer();
    if (remote.running()) {
        handOff.remoteRunning = true;
        handOff.remotePort = remote.port();
        handOff.remotePin = remote.pin();
        remote.stop();
    }
    if (console.isOpen() && console.window()->screen()) {
        handOff.consoleScreen = console.window()->screen()->name();
        handOff.consoleScreenIndex = int(screens.indexOf(console.window()->screen()));
    }
    // The journal on disk is these scores from here on: the new board finds its own there.
    board_.journal().flush();
    // While both instances are up only the new one's windows have their captions: a window
    // manager would otherwise number the second window of a name ("<2>") and keep it so.
    markRestarting(true);
    emit handOverStarting();
    remoteHandedOver_.reset();
    if (handOff.remoteRunning) remoteHandedOver_ = core::RemoteSettings{handOff.remotePort, handOff.remotePin, false};
    successor_ = core::StartSuccessor(core::ExecutablePath(), core::HandOffBytes(handOff), [this](bool drawn) {
        QMetaObject::invokeMethod(this, [this, drawn] { successorDone(drawn); }, Qt::QueuedConnection);
    });
    if (!successor_) {
        takeRemoteBack();
        markRestarting(false);
        emit handOverFailed();
    }
    return successor_ != nullptr;
}

// The board's and the console's captions while the new instance comes up.
void BoardRestart::markRestarting(bool restarting) {
    for (QWidget* window : {static_cast<QWidget*>(&board_), static_cast<QWidget*>(board_.console().window())}) {
        if (!window) continue;
        const QString caption = window->windowTitle();
        if (restarting && !caption.endsWith(kRestarting)) window->setWindowTitle(caption + kRestarting);
        if (!restarting && caption.endsWith(kRestarting)) window->setWindowTitle(caption.chopped(kRestarting.size()));
    }
}

void BoardRestart::successorDone(bool drawn) {
    if (drawn) {
        core::EndApplication();
        return;
    }
    // Gone before its first frame: this board goes on, with the settings saved.
    successor_.reset();
    takeRemoteBack();
    emit handOverFailed();
    markRestarting(false);
    widgets::ShowMessage(board_.boxOwner(), QStringLiteral("设置已保存，但软件未能自动重启，请手动重新打开软件。"));
}

// The phone page's server again, as it was before the hand-over, when no new board took it.
void BoardRestart::takeRemoteBack() {
    if (remoteHandedOver_) board_.remoteServer().start(*remoteHandedOver_);
    remoteHandedOver_.reset();
}

void BoardRestart::showAtStart() {
    if (!carried_) {
        board_.showMaximized();
        return;
    }
    QScreen* boardScreen = screenNamed(carried_->boardScreen, carried_->boardScreenIndex);
    const bool fullScreen = carried_->boardPlace == core::WindowPlace::FullScreen;
    if (carried_->consoleOpen) {
        // The console opens on the board's screen and sends the board full screen to another
        // one; with a single screen the two share it.
        QScreen* consoleScreen = screenNamed(carried_->consoleScreen, carried_->consoleScreenIndex);
        putOnScreen(&board_, consoleScreen);
        const QList<QScreen*> screens = QGuiApplication::screens();
        const core::ConsoleScreens where =
            core::ScreensForConsole(int(screens.size()), int(screens.indexOf(consoleScreen)));
        if (where.board == where.console) {
            if (fullScreen) board_.showFullScreen();
            else board_.showMaximized();
        }
        board_.console().open();
        if (boardScreen && board_.screen() != boardScreen && board_.console().window()->screen() != boardScreen) {
            putOnScreen(&board_, boardScreen);
            board_.showFullScreen();
        }
        return;
    }
    putOnScreen(&board_, boardScreen);
    if (fullScreen) board_.showFullScreen();
    else board_.showMaximized();
}

BoardHandOff TakeBoardHandOff(int& argc, char** argv) {
    BoardHandOff handOff;
    handOff.predecessor = core::TakeHandOff(argc, argv);
    if (handOff.predecessor) handOff.carried = core::ReadHandOff(handOff.predecessor->bytes());
    return handOff;
}
