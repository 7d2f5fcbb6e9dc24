/*
 * Works out what an answer is worth and tracks the contest's place in its rounds. RoundPlay hands
 * its current round and picked stake to AnswerPoints; PressForPoints splits signed points into a
 * size and a direction, so -10 becomes 10 with Subtract.
 */
#include "core/round.h"

#include <limits>

namespace core {

Round FreeRound() {
    Round round;
    round.name = QStringLiteral("自由计分");
    round.free = true;
    return round;
}

std::optional<int32_t> AnswerPoints(const Round& round, Answer answer, std::optional<int32_t> stake, int32_t step) {
    const bool right = answer == Answer::Right;
    if (round.free) return right ? step : -step;
    if (round.wager()) {
        if (!stake) return std::nullopt;
        return right ? *stake : -*stake;
    }
    return right ? round.right : round.wrong;
}

PointsPress PressForPoints(int32_t points) {
    if (points == 0) return {0, PressDirection::None};
    if (points > 0) return {points, PressDirection::Add};
    // The size of the lowest value does not fit: one less, which the clamp makes the same.
    const int32_t size = points == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -points;
    return {size, PressDirection::Subtract};
}

RoundPlay::RoundPlay(std::vector<Round> rounds) : rounds_(std::move(rounds)) {
    // round() indexes without a check, so the list must hold an entry for the initial index 0.
    if (rounds_.empty()) rounds_.push_back(FreeRound());
}

bool RoundPlay::choose(size_t index) {
    if (index >= rounds_.size()) return false;
    current_ = index;
    // The pick is a value from the old round's stakes; choosing the same round again drops it too.
    picked_.reset();
    return true;
}

bool RoundPlay::pick(size_t index) {
    const std::vector<int32_t>& stakes = round().stakes;
    // A round without stakes fails here for every index, and a failed pick leaves the earlier one
    // standing.
    if (index >= stakes.size()) return false;
    picked_ = stakes[index];
    return true;
}

std::optional<int32_t> RoundPlay::points(Answer answer, int32_t step) const {
    return AnswerPoints(round(), answer, picked_, step);
}

}  // namespace core
