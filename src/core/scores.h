#pragma once
// The ten scores as the board shows them: their texts, changed by presses, resets and
// restores. Views and observers (the score labels, the undo history, the journal, the
// console) are told of every change; none of them keeps a score of its own.
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/scoring.h"

namespace core {

inline constexpr int kSlotCount = 10;

// Index 0 is slot 1.
using ScoreTexts = std::array<std::string, kSlotCount>;

// PageUndo: a phone page taking back its own last press, a new change as a press is.
enum class ScoreCause { Start, Press, Reset, Restore, Undo, Redo, PageUndo };
// What a press came from.
enum class PressSource { Pointer, Key, Console, Phone };

struct ScoreChange {
    ScoreCause cause;
    ScoreTexts before;
    ScoreTexts after;
    std::bitset<kSlotCount + 1> changedSlots;  // the changed slots, 1 to 10
    PressSource source = PressSource::Pointer;  // of a press
    std::string device = {};  // the phone page's name (UTF-8) of a phone's change, else empty

    bool changed(int slot) const { return changedSlots.test(size_t(slot)); }
};

class Scores {
public:
    using Observer = std::function<void(const ScoreChange&)>;

    const std::string& text(int slot) const { return texts_[size_t(slot - 1)]; }
    const ScoreTexts& texts() const { return texts_; }

    // Every slot takes the start-up text.
    void start(const std::string& text);
    // A press on a slot by the integer rule, the step and the clamp. Returns whether the
    // press counted (a number and a direction); a counted press at the clamp leaves the text
    // as it was and tells no observer.
    bool press(int slot, int32_t step, PressDirection direction, PressSource source = PressSource::Pointer,
               const std::string& device = {});
    // Every slot, hidden ones too, takes the stored starting score as it is written.
    void reset(const std::string& startText);
    // Every slot takes the given text (a restore, an undo, a redo).
    // Returns whether a text changed.
    bool replace(const ScoreTexts& texts, ScoreCause cause, const std::string& device = {});

    // The slots whose scores a press, an undo, a redo or a restore changed since the start or
    // the last reset (index 0 is slot 1); a new starting score is for the others.
    const std::bitset<kSlotCount>& changedSinceStart() const { return changedSinceStart_; }
    // A board carried over from a settings save takes its predecessor's.
    void setChangedSinceStart(const std::bitset<kSlotCount>& changed) { changedSinceStart_ = changed; }

    // Observers are told in the order they were added, after the texts have changed, and
    // only when at least one text changed.
    void observe(Observer observer) { observers_.push_back(std::move(observer)); }

private:
    bool apply(const ScoreTexts& after, ScoreCause cause, PressSource source = PressSource::Pointer,
               const std::string& device = {});

    ScoreTexts texts_{};
    std::bitset<kSlotCount> changedSinceStart_;
    std::vector<Observer> observers_;
};

}  // namespace core
