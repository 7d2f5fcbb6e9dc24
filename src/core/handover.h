#pragma once
// A settings save hands the board over to the instance it starts: the names and scores shown
// and where the windows stood. The saving instance keeps its board on the screen until the
// new one has drawn its first frame, and takes up its work again should the new one end
// before that.
//
// The channel between the two is the OS's (handover_posix, handover_win): the saving side
// sends the bytes and then waits for one byte back, which the new side sends after its first
// frame; the channel closing without that byte means the new instance is gone.
#include <QString>
#include <bitset>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/countdown.h"
#include "core/journal.h"

namespace core {

enum class WindowPlace { Maximised, FullScreen };

struct HandOff {
    JournalRecord record;      // the names and the score texts as the saving board showed them
    // Screens by name, and by their place in the toolkit's list should no screen have it.
    QString boardScreen;
    int boardScreenIndex = 0;
    WindowPlace boardPlace = WindowPlace::Maximised;
    bool consoleOpen = false;
    QString consoleScreen;
    int consoleScreenIndex = 0;
    QString changeLog;         // the file name of the contest's change log in opt/logs, if any
    // The record's slots whose scores a press, an undo, a redo or a restore changed since the
    // contest began; the others take a new starting score. All of them in an older hand-off.
    std::bitset<kSlotCount> changedSinceStart = std::bitset<kSlotCount>().set();
    Countdown::Carried countdown;
    // The phone page's server, when it ran: the new board starts it on the same port with
    // the same PIN, so that every page logged in stays so.
    bool remoteRunning = false;
    int remotePort = 0;
    std::string remotePin;
    bool operator==(const HandOff&) const = default;
};

std::string HandOffBytes(const HandOff& handOff);
std::optional<HandOff> ReadHandOff(std::string_view bytes);

// The saving side's end of the channel. `done` is called once, on a thread of the channel's
// own: true when the new instance has drawn its first frame, false when it ended before.
using SuccessorDone = std::function<void(bool drawn)>;
class Successor {
public:
    virtual ~Successor() = default;
};
// Starts `program` (its full path, no shell, in this process's current folder) and sends it
// the bytes. Nothing when it could not be started.
std::unique_ptr<Successor> StartSuccessor(const QString& program, std::string bytes, SuccessorDone done);
// Tests may take the place of StartSuccessor; an empty function restores it.
using SuccessorStarter = std::function<std::unique_ptr<Successor>(const QString&, std::string, SuccessorDone)>;
void SetSuccessorStarterForTesting(SuccessorStarter starter);

// The new side's end: the bytes it was sent, and the word back once its first frame is drawn.
class Predecessor {
public:
    virtual ~Predecessor() = default;
    const std::string& bytes() const { return bytes_; }
    // Tells the saving instance that it may end now. Once; later calls do nothing.
    virtual void tellDrawn() = 0;

protected:
    std::string bytes_;
};
// The channel named on the command line by a saving instance, with its bytes read to their
// end; nothing when this instance was not started so. The argument is taken out of argv.
std::unique_ptr<Predecessor> TakeHandOff(int& argc, char** argv);

}  // namespace core

namespace core {
// The system's part of StartSuccessor (handover_posix, handover_win).
std::unique_ptr<Successor> StartSuccessorOnSystem(const QString& program, std::string bytes, SuccessorDone done);
// The largest hand-off read; anything longer is no hand-off.
inline constexpr size_t kHandOffMaxBytes = 8u << 20;
}  // namespace core
