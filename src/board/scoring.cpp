// Scoring: presses through the score rule, their sounds, and undo and redo.
#include "board/scoring.h"

#include "board/boardwindow.h"
#include "board/handover.h"
#include "core/failure.h"
#include "core/keys.h"
#include "core/settingsvalues.h"

BoardScoring::BoardScoring(BoardWindow& board, core::Scores& scores)
    : board_(board), scores_(scores), history_(scores), pages_(scores) {}

void BoardScoring::readSoundSettings(const core::SettingsValues& settings) {
    addSoundFile_ = settings.text(core::key::jiafenyinxiao);
    subtractSoundFile_ = settings.text(core::key::jianfenyinxiao);
    soundSwitch_ = settings.text(core::key::kaiqiyinxiao);
}

// Sounds are decoded and the device opened on their own thread once the board is on the
// screen, so that neither holds back its first frame and a press touches no file; a press
// that comes sooner starts them itself.
void BoardScoring::startLoadingSounds() {
    if (soundSwitch_ != "1" || sounds_.valid()) return;
    sounds_ = std::async(std::launch::async, [add = core::StoredFilePath(addSoundFile_),
                                              subtract = core::StoredFilePath(subtractSoundFile_)] {
                  Sounds sounds{media::Sound::load(add), media::Sound::load(subtract)};
                  media::PrepareSoundDevice();
                  media::EndSoundThread();
                  return sounds;
              }).share();
}

void BoardScoring::press(int slot, core::PressDirection direction, core::PressSource source) {
    pressThrough(direction, [&] { return scores_.press(slot, step_, direction, source); });
}

void BoardScoring::pagePress(const std::string& page, const std::string& device, int slot, core::PressDirection direction) {
    pressThrough(direction, [&] { return pages_.press(page, device, slot, step_, direction); });
}

void BoardScoring::pageUndo(const std::string& page, const std::string& device) {
    if (board_.restart().handingOver()) return;
    pages_.undo(page, device, step_);
    board_.requestRecentre();
}

void BoardScoring::pressThrough(core::PressDirection direction, const std::function<bool()>& counted) {
    // Handed over: the new board took these scores; a change now would be lost.
    if (board_.restart().handingOver()) return;
    core::guarded([&] {
        if (!counted()) return;
        if (soundSwitch_ == "1") {
            startLoadingSounds();
            const Sounds& sounds = sounds_.get();
            (direction == core::PressDirection::Add ? sounds.add : sounds.subtract).play();
        }
    });
    board_.requestRecentre();
}

void BoardScoring::undo() {
    if (board_.restart().handingOver()) return;
    history_.undo();
    board_.requestRecentre();
}

void BoardScoring::redo() {
    if (board_.restart().handingOver()) return;
    history_.redo();
    board_.requestRecentre();
}
