#pragma once
// A 环节 (round) of a contest: its name, the points a right and a wrong answer give, its time,
// whether teams buzz for it, and the stakes of a 风险 round; and the points an answer gives.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/scoring.h"

namespace core {

struct Round {
    QString name;
    int32_t right = 0;  // points for a right answer
    int32_t wrong = 0;  // for a wrong one, 0 or less
    int seconds = 0;    // the countdown's seconds when the round is chosen; 0: left as it is
    bool buzzer = false;
    int32_t foul = 0;   // for a buzz before 开始抢答, 0 or less
    std::vector<int32_t> stakes;  // a 风险 round's values, each above 0: one is picked per question
    bool free = false;  // 自由计分: the board's step either way, as the − and + do

    bool wager() const { return !stakes.empty(); }
    bool operator==(const Round&) const = default;
};

// "自由计分", the one round of a contest without rounds of its own.
Round FreeRound();

enum class Answer { Right, Wrong };

// The points an answer gives in `round`: 答对 or 答错; in a 风险 round the picked stake, added or
// taken, and nothing until one is picked; in the free round the step.
std::optional<int32_t> AnswerPoints(const Round& round, Answer answer, std::optional<int32_t> stake, int32_t step);

// Points as the score model's press: their size as the step, their sign as the direction
// (None for 0, which changes no score).
struct PointsPress {
    int32_t step;
    PressDirection direction;
    bool operator==(const PointsPress&) const = default;
};
PointsPress PressForPoints(int32_t points);

// The contest's rounds with the one that is current, and a 风险 round's pick.
class RoundPlay {
public:
    // An empty list is the free round alone.
    explicit RoundPlay(std::vector<Round> rounds);

    const std::vector<Round>& rounds() const { return rounds_; }
    size_t current() const { return current_; }
    const Round& round() const { return rounds_[current_]; }

    // Makes another round current; the pick goes. False (and nothing changes) out of range.
    bool choose(size_t index);

    // Picks the current 风险 round's stake at `index` (F1 is 0). False in any other round and
    // out of range.
    bool pick(size_t index);
    std::optional<int32_t> picked() const { return picked_; }

    // What an answer gives now (see AnswerPoints); nothing in a 风险 round until a stake is
    // picked.
    std::optional<int32_t> points(Answer answer, int32_t step) const;
    // After an answer was applied: the pick goes, so each question is picked anew.
    void answered() { picked_.reset(); }

private:
    std::vector<Round> rounds_;
    size_t current_ = 0;
    std::optional<int32_t> picked_;
};

}  // namespace core
