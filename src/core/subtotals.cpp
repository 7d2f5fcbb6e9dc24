/*
 * Keeps a table of points per round and a list of steps that can be run in both directions.
 * record() and restore() turn score changes into steps, push() applies and stores a new one, and
 * undo and redo move done_ through the list.
 */
#include "core/subtotals.h"

#include "core/strtoint.h"

namespace core {

// At least one round and one step, so that table_.size() - 1 is a valid index.
Subtotals::Subtotals(size_t roundCount, size_t maxSteps)
    : maxSteps_(maxSteps < 1 ? 1 : maxSteps), table_(roundCount < 1 ? 1 : roundCount) {}

SubtotalTable Subtotals::fitted(SubtotalTable table) const {
    table.resize(table_.size());
    return table;
}

void Subtotals::start(SubtotalTable table) {
    table_ = fitted(std::move(table));
    steps_.clear();
    done_ = 0;
}

void Subtotals::record(const ScoreChange& change, size_t round) {
    switch (change.cause) {
    case ScoreCause::Start:
        return;
    case ScoreCause::Press: {
        // A round past the end counts for the last one: with 3 rounds, 5 becomes index 2.
        Press press{round < table_.size() ? round : table_.size() - 1, {}};
        for (int slot = 1; slot <= kSlotCount; ++slot) {
            if (!change.changed(slot)) continue;
            const auto before = TryStrToInt(change.before[size_t(slot - 1)]);
            const auto after = TryStrToInt(change.after[size_t(slot - 1)]);
            // A text that is no integer leaves the slot's delta at 0, yet the press is still a
            // step and counts as a change.
            if (before && after) press.delta[size_t(slot - 1)] = int64_t(*after) - *before;
        }
        push(press);
        return;
    }
    case ScoreCause::Reset:
        push(Replace{table_, SubtotalTable(table_.size())});
        return;
    case ScoreCause::Restore:
        restore({});
        return;
    case ScoreCause::Undo:
        if (done_ > 0) apply(steps_[--done_], false);
        return;
    case ScoreCause::Redo:
        if (done_ < steps_.size()) apply(steps_[done_++], true);
        return;
    }
}

void Subtotals::restore(SubtotalTable table) { push(Replace{table_, fitted(std::move(table))}); }

void Subtotals::push(Step step) {
    // A new step discards those undone before it.
    steps_.resize(done_);
    apply(step, true);
    steps_.push_back(std::move(step));
    done_ = steps_.size();
    // Dropping the oldest step shifts the rest, so done_ falls with it; its points stay in table_.
    while (steps_.size() > maxSteps_) {
        steps_.pop_front();
        --done_;
    }
}

void Subtotals::apply(const Step& step, bool forward) {
    if (const Press* press = std::get_if<Press>(&step)) {
        RoundSubtotal& subtotal = table_[press->round];
        for (size_t i = 0; i < kSlotCount; ++i) subtotal.points[i] += forward ? press->delta[i] : -press->delta[i];
        subtotal.changes += forward ? 1 : -1;
    } else {
        const Replace& replace = std::get<Replace>(step);
        table_ = forward ? replace.after : replace.before;
    }
}

}  // namespace core
