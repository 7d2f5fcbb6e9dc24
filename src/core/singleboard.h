#pragma once
// One board per program folder. The running board listens on a channel of the OS named from
// the folder's canonical path (a socket of the abstract namespace on Linux, a named pipe on
// Windows); a second start in the same folder calls it there, so that the board comes to the
// front, and ends. Nothing of it is a file in the folder.
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

namespace core {

// Answers the caller; from any thread, once.
using BoardCallAnswer = std::function<void()>;

class BoardCalls {
public:
    virtual ~BoardCalls() = default;
};

// Listens for the calls of later starts in `folder`: `called` runs on a thread of the
// channel's own for each. Nothing when a board of that folder listens already.
std::unique_ptr<BoardCalls> ListenForBoardCalls(const QString& folder, std::function<void(BoardCallAnswer)> called);

enum class BoardCallResult {
    NoBoard,   // nobody listens: no board runs in the folder
    Answered,  // the running board came to the front
    NoAnswer,  // it listens but did not answer within the wait
};
BoardCallResult CallRunningBoard(const QString& folder, std::chrono::milliseconds wait);

// The channel's name: a hash of the folder's canonical path (case folded on Windows).
QString BoardChannelName(const QString& folder);

}  // namespace core
