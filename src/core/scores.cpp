/*
 * Each change made by start, press, reset or replace goes through apply: they prepare a full set
 * of ten texts and name the cause, and apply compares it with the current set, stores it and tells
 * the observers.
 */
#include "core/scores.h"

#include <optional>

namespace core {

void Scores::start(const std::string& text) {
    ScoreTexts after;
    after.fill(text);
    apply(after, ScoreCause::Start);
}

bool Scores::press(int slot, int32_t step, PressDirection direction, PressSource source, const std::string& device) {
    if (slot < 1 || slot > kSlotCount) return false;
    // The slot check must come first, as text() indexes without one. The new local hides the
    // method of the same name, hence `this->`.
    const std::optional<std::string> text = ScoreTextAfterPress(this->text(slot), step, direction);
    if (!text) return false;
    ScoreTexts after = texts_;
    after[size_t(slot - 1)] = *text;
    apply(after, ScoreCause::Press, source, device);
    return true;
}

void Scores::reset(const std::string& startText) {
    ScoreTexts after;
    after.fill(startText);
    apply(after, ScoreCause::Reset);
}

bool Scores::replace(const ScoreTexts& texts, ScoreCause cause, const std::string& device) {
    return apply(texts, cause, PressSource::Pointer, device);
}

bool Scores::apply(const ScoreTexts& after, ScoreCause cause, PressSource source, const std::string& device) {
    // A reset starts the contest afresh, whether or not it changed a score.
    if (cause == ScoreCause::Reset) changedSinceStart_.reset();
    // Copies the old texts before they are overwritten below.
    ScoreChange change{cause, texts_, after, {}, source, device};
    for (int slot = 1; slot <= kSlotCount; ++slot)
        if (change.before[size_t(slot - 1)] != after[size_t(slot - 1)]) change.changedSlots.set(size_t(slot));
    if (change.changedSlots.none()) return false;
    texts_ = after;
    // changedSlots is indexed from 1 and changedSinceStart_ from 0, hence the shift. Bits are only
    // added here, so an undo that brings the old text back leaves its slot marked.
    if (cause != ScoreCause::Start && cause != ScoreCause::Reset)
        for (int slot = 1; slot <= kSlotCount; ++slot)
            if (change.changed(slot)) changedSinceStart_.set(size_t(slot - 1));
    for (const Observer& observer : observers_) observer(change);
    return true;
}

}  // namespace core
