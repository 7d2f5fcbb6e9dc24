#pragma once
// The restart of a settings save: the board hands itself over to the instance it starts, and
// a board started so comes back where the old one stood.
#include <QObject>
#include <memory>
#include <optional>

#include "core/handover.h"
#include "core/remotesettings.h"

class BoardWindow;

class BoardRestart : public QObject {
    Q_OBJECT
public:
    BoardRestart(BoardWindow& board, std::optional<core::HandOff> carried);
    ~BoardRestart() override;

    // What the board took over from the board whose settings save started it, if any.
    const std::optional<core::HandOff>& carried() const { return carried_; }
    // Starts the new instance with this board's scores and places, keeps this board on the
    // screen, unchanging, until the new one has drawn its first frame and then ends the
    // application; should the new one end before that, this board takes up its work again
    // and says so. Returns whether the new instance started.
    bool handOver();
    bool handingOver() const { return successor_ != nullptr; }
    // Shows the board for the first time: maximised, or where the hand-off says.
    void showAtStart();

signals:
    // Just before the new instance starts, and when this board works on without it.
    void handOverStarting();
    void handOverFailed();

private:
    void successorDone(bool drawn);
    void markRestarting(bool restarting);
    void takeRemoteBack();

    BoardWindow& board_;
    std::optional<core::HandOff> carried_;
    std::unique_ptr<core::Successor> successor_;
    std::optional<core::RemoteSettings> remoteHandedOver_;  // the server's port and PIN, handed over
};

// The hand-over a settings save started this instance with, taken off the command line
// before anything else, so that the saving instance waits no longer than it must.
struct BoardHandOff {
    std::unique_ptr<core::Predecessor> predecessor;  // told once the board's first frame is drawn
    std::optional<core::HandOff> carried;            // what the board takes over
};
BoardHandOff TakeBoardHandOff(int& argc, char** argv);
