#include "core/teamscores.h"

#include <algorithm>
#include <bitset>
#include <optional>

namespace core {

ScoreTexts ScoresForTeams(const JournalRecord& record, const ScoreTexts& names, const ScoreTexts& startScores) {
    std::array<std::optional<std::string>, kSlotCount> taken{};
    std::bitset<kSlotCount> recordSlotTaken;
    for (size_t slot = 0; slot < size_t(kSlotCount); ++slot) {
        const std::string& name = names[slot];
        if (name.empty()) continue;
        if (std::count(record.names.begin(), record.names.end(), name) != 1) continue;
        const size_t from = size_t(std::find(record.names.begin(), record.names.end(), name) - record.names.begin());
        taken[slot] = record.scores[from];
        recordSlotTaken.set(from);
    }
    ScoreTexts result;
    for (size_t slot = 0; slot < size_t(kSlotCount); ++slot) {
        if (taken[slot]) {
            result[slot] = *taken[slot];
            continue;
        }
        const std::string& oldName = record.names[slot];
        const bool renamed = oldName.empty() || std::find(names.begin(), names.end(), oldName) == names.end();
        result[slot] = !recordSlotTaken.test(slot) && renamed ? record.scores[slot] : startScores[slot];
    }
    return result;
}

}  // namespace core
