/*
 * Keeps a list of steps split by done_: undo() moves that mark back, redo() moves it forward, and
 * both send the resulting texts through the model. The observer set in the constructor hands the
 * model's changes to record(), which ignores those that undo and redo cause themselves.
 */
#include "core/history.h"

namespace core {

ScoreHistory::ScoreHistory(Scores& scores, size_t maxSteps, size_t maxTextBytes)
    : scores_(scores), maxSteps_(maxSteps < 1 ? 1 : maxSteps), maxTextBytes_(maxTextBytes) {
    scores_.observe([this](const ScoreChange& change) { record(change); });
}

void ScoreHistory::record(const ScoreChange& change) {
    switch (change.cause) {
    case ScoreCause::Press:
    case ScoreCause::Reset:
    case ScoreCause::Restore:
    case ScoreCause::PageUndo:
        break;
    // Storing an Undo or Redo as a new step would drop the redoable steps below.
    case ScoreCause::Start:
    case ScoreCause::Undo:
    case ScoreCause::Redo:
        return;
    }
    // With 5 steps and done_ at 3, a new change first drops the last two.
    while (steps_.size() > done_) {
        textBytes_ -= bytesOf(steps_.back());
        steps_.pop_back();
    }
    Step step;
    for (int slot = 1; slot <= kSlotCount; ++slot)
        if (change.changed(slot))
            step.push_back({slot, change.before[size_t(slot - 1)], change.after[size_t(slot - 1)]});
    textBytes_ += bytesOf(step);
    steps_.push_back(std::move(step));
    done_ = steps_.size();
    while (steps_.size() > 1 && (steps_.size() > maxSteps_ || textBytes_ > maxTextBytes_)) dropOldest();
}

// record() stops calling this at one step, so the newest stays undoable even when its texts alone
// exceed the byte limit.
void ScoreHistory::dropOldest() {
    textBytes_ -= bytesOf(steps_.front());
    steps_.pop_front();
    if (done_ > 0) --done_;
}

size_t ScoreHistory::bytesOf(const Step& step) {
    size_t bytes = 0;
    for (const SlotChange& c : step) bytes += c.before.size() + c.after.size();
    return bytes;
}

bool ScoreHistory::undo() {
    if (!canUndo()) return false;
    const Step& step = steps_[--done_];
    ScoreTexts texts = scores_.texts();
    for (const SlotChange& c : step) texts[size_t(c.slot - 1)] = c.before;
    scores_.replace(texts, ScoreCause::Undo);
    return true;
}

bool ScoreHistory::redo() {
    if (!canRedo()) return false;
    const Step& step = steps_[done_++];
    ScoreTexts texts = scores_.texts();
    for (const SlotChange& c : step) texts[size_t(c.slot - 1)] = c.after;
    scores_.replace(texts, ScoreCause::Redo);
    return true;
}

}  // namespace core
