#pragma once
// Each team's points per round: every change of the scores belongs to the round that was
// current when it was made. Undo and redo take back or make again a step in the round it was
// made in, whichever round is current then; a reset (初始化得分) makes every subtotal 0, and
// its undo brings them back. Follows the steps of core::ScoreHistory over the same scores.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <variant>
#include <vector>

#include "core/history.h"
#include "core/scores.h"

namespace core {

struct RoundSubtotal {
    std::array<int64_t, kSlotCount> points{};  // index 0 is slot 1
    int64_t changes = 0;  // the changes in this round that stand (not taken back, not reset)
    bool operator==(const RoundSubtotal&) const = default;
};
using SubtotalTable = std::vector<RoundSubtotal>;  // by round

class Subtotals {
public:
    explicit Subtotals(size_t roundCount, size_t maxSteps = ScoreHistory::kDefaultSteps);

    // A start or the carry-over of a save: these subtotals, and no step to go back to. A table
    // of another length is cut or filled with 0 to the rounds.
    void start(SubtotalTable table);
    // A change of the scores, made while `round` was current. A start changes nothing; a
    // restore here is one whose record holds no subtotals (an older journal): all 0.
    void record(const ScoreChange& change, size_t round);
    // In place of record() for a restore whose record holds subtotals: one step, as the
    // restore is in the history.
    void restore(SubtotalTable table);

    const SubtotalTable& table() const { return table_; }
    int64_t points(size_t round, int slot) const { return table_[round].points[size_t(slot - 1)]; }
    // Whether any change of the round stands.
    bool changed(size_t round) const { return table_[round].changes > 0; }

private:
    struct Press {
        size_t round;
        std::array<int64_t, kSlotCount> delta;
    };
    struct Replace {
        SubtotalTable before, after;
    };
    using Step = std::variant<Press, Replace>;

    void push(Step step);
    void apply(const Step& step, bool forward);
    SubtotalTable fitted(SubtotalTable table) const;

    size_t maxSteps_;
    SubtotalTable table_;
    std::deque<Step> steps_;
    size_t done_ = 0;  // as in ScoreHistory: steps_[0, done_) stand, the rest can be made again
};

}  // namespace core
