#pragma once
// The ranking of the shown teams: by score, highest first. Equal scores keep their slot order
// and share a rank (1, 2, 2, 4); scores that are not numbers come last and share the rank
// after the numbers.
#include <array>
#include <vector>

#include "core/scores.h"

namespace core {

struct RankedTeam {
    int slot;   // the team
    int place;  // 1 for the first shown slot's place, 2 for the second's, ...
    int rank;
};

// The shown slots in ranking order; `shown[slot]` for slots 1 to 10.
std::vector<RankedTeam> RankTeams(const ScoreTexts& scores, const std::array<bool, kSlotCount + 1>& shown);

}  // namespace core
