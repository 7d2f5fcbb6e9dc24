#pragma once
// Scoring: a press on a slot in a direction, whatever made it (a tile, a key, the console,
// a phone), through the score rule with the board's step, its sound, and undo and redo.
#include <cstdint>
#include <functional>
#include <future>
#include <string>

#include "core/history.h"
#include "core/pageundo.h"
#include "core/scores.h"
#include "core/scoring.h"
#include "media/sound.h"

namespace core {
class SettingsValues;
}
class BoardWindow;

class BoardScoring {
public:
    BoardScoring(BoardWindow& board, core::Scores& scores);

    // The sound keys, read at start-up; the sounds themselves load once the board is up.
    void readSoundSettings(const core::SettingsValues& settings);
    void startLoadingSounds();
    // "1" plays the sounds, of the presses and of the countdown.
    const std::string& soundSwitch() const { return soundSwitch_; }
    int32_t step() const { return step_; }
    void setStep(int32_t step) { step_ = step; }

    // The score rule, the sound and the re-centring pass. The source goes into the change log.
    void press(int slot, core::PressDirection direction, core::PressSource source);
    // Take back the last score change, or make the last one taken back again: no sound, and
    // the re-centring pass as a press asks for it.
    void undo();
    void redo();
    // A phone page's press, and its own undo: the page's last press taken back (no sound).
    // `device` is the page's name for the log.
    void pagePress(const std::string& page, const std::string& device, int slot, core::PressDirection direction);
    void pageUndo(const std::string& page, const std::string& device);

private:
    // The press `counted` makes, with its sound and the re-centring pass.
    void pressThrough(core::PressDirection direction, const std::function<bool()>& counted);

    BoardWindow& board_;
    core::Scores& scores_;
    core::ScoreHistory history_;
    core::PageUndo pages_;
    int32_t step_ = 0;
    std::string addSoundFile_, subtractSoundFile_, soundSwitch_;
    struct Sounds {
        media::Sound add, subtract;
    };
    std::shared_future<Sounds> sounds_;  // loaded when the switch is "1"
};
