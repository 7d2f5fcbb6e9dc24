#include "board/singleboard.h"

#include <chrono>

#include "board/boardwindow.h"
#include "board/handover.h"
#include "core/ansi.h"
#include "core/system.h"
#include "widgets/messagebox.h"

namespace {

constexpr std::chrono::seconds kAnswerWait{3};

QString folder() { return core::ProgramFolder(); }

}  // namespace

SingleBoard::~SingleBoard() = default;

std::unique_ptr<SingleBoard> SingleBoard::Take(bool startedBySave) {
    std::unique_ptr<SingleBoard> single(new SingleBoard);
    single->listen();
    if (single->calls_ || startedBySave) return single;
    switch (core::CallRunningBoard(folder(), kAnswerWait)) {
    case core::BoardCallResult::Answered:
        return nullptr;
    case core::BoardCallResult::NoAnswer:
        widgets::ShowMessage(nullptr, QStringLiteral("记分牌已在运行。"));
        return nullptr;
    case core::BoardCallResult::NoBoard:
        single->listen();  // it ended meanwhile
        break;
    }
    return single;
}

void SingleBoard::listen() {
    // Called on the channel's thread; the board comes to the front on this one's.
    calls_ = core::ListenForBoardCalls(folder(), [this](core::BoardCallAnswer answer) {
        QMetaObject::invokeMethod(this, [this, answer] {
            if (board_) board_->comeToFront();
            answer();
        }, Qt::QueuedConnection);
    });
}

void SingleBoard::serve(BoardWindow& board) {
    board_ = &board;
    // The new instance of a settings save takes the name over; should it not come up, this
    // board listens again.
    connect(&board.restart(), &BoardRestart::handOverStarting, this, [this] { calls_.reset(); });
    connect(&board.restart(), &BoardRestart::handOverFailed, this, [this] {
        if (!calls_) listen();
    });
}
