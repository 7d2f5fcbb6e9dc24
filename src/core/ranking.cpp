/*
 * Collects the shown slots with their scores parsed as numbers, sorts them and numbers the rows
 * from the top.
 */
#include "core/ranking.h"

#include <algorithm>
#include <optional>

#include "core/strtoint.h"

namespace core {

std::vector<RankedTeam> RankTeams(const ScoreTexts& scores, const std::array<bool, kSlotCount + 1>& shown) {
    struct Entry {
        int slot;
        std::optional<int32_t> score;
    };
    std::vector<Entry> entries;
    for (int slot = 1; slot <= kSlotCount; ++slot)
        if (shown[size_t(slot)]) entries.push_back({slot, TryStrToInt(scores[size_t(slot - 1)])});
    // Numbers first, highest first; the stable sort keeps slot order among equals.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.score.has_value() != b.score.has_value()) return a.score.has_value();
        // Two entries without a number compare false both ways, so they count as equals.
        return a.score && *a.score > *b.score;
    });
    std::vector<RankedTeam> ranked;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Empty optionals compare equal, so scores 30, 20, 20, x, y get ranks 1, 2, 2, 4, 4 and
        // places 1 to 5.
        const bool tied = i > 0 && entries[i].score == entries[i - 1].score;
        ranked.push_back({entries[i].slot, int(i) + 1, tied ? ranked.back().rank : int(i) + 1});
    }
    return ranked;
}

}  // namespace core
