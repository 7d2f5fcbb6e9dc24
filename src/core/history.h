#pragma once
// Undo and redo over the score model: every press, reset or restore that changed a score is
// one step. Undo and redo themselves go back through the model, so every view follows them.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "core/scores.h"

namespace core {

class ScoreHistory {
public:
    static constexpr size_t kDefaultSteps = 100000;
    // Texts beyond this many bytes in all drop the oldest steps too (long reset texts).
    static constexpr size_t kDefaultTextBytes = size_t(64) << 20;

    // Observes `scores`, which must outlive the history.
    explicit ScoreHistory(Scores& scores, size_t maxSteps = kDefaultSteps,
                          size_t maxTextBytes = kDefaultTextBytes);

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    // Take back the last step, or make the last step taken back again. False when there is none.
    bool undo();
    bool redo();

    size_t undoableSteps() const { return done_; }

private:
    struct SlotChange {
        int slot;
        std::string before, after;
    };
    using Step = std::vector<SlotChange>;

    void record(const ScoreChange& change);
    void dropOldest();
    static size_t bytesOf(const Step& step);

    Scores& scores_;
    size_t maxSteps_;
    size_t maxTextBytes_;
    std::deque<Step> steps_;
    size_t done_ = 0;  // steps_[0, done_) are undoable, the rest redoable
    size_t textBytes_ = 0;
};

}  // namespace core
