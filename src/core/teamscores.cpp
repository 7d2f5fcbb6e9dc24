/*
 * Matches the slots of a new board to those of an earlier record, by name first and by position
 * second, then reads the scores through that mapping. The overload without changedSinceStart
 * passes a full bit set to the other, so each matched slot takes the record's score.
 */
#include "core/teamscores.h"

#include <algorithm>

namespace core {

std::array<std::optional<size_t>, kSlotCount> RecordSlotsForTeams(const JournalRecord& record, const ScoreTexts& names) {
    std::array<std::optional<size_t>, kSlotCount> from{};
    std::bitset<kSlotCount> recordSlotTaken;
    for (size_t slot = 0; slot < size_t(kSlotCount); ++slot) {
        const std::string& name = names[slot];
        if (name.empty()) continue;
        if (std::count(record.names.begin(), record.names.end(), name) != 1) continue;
        from[slot] = size_t(std::find(record.names.begin(), record.names.end(), name) - record.names.begin());
        recordSlotTaken.set(*from[slot]);
    }
    // Needs all the name matches first. With record names A, B and new names C, A, slot 1 takes
    // record slot 0 by name, so slot 0 finds it taken and keeps no match.
    for (size_t slot = 0; slot < size_t(kSlotCount); ++slot) {
        if (from[slot]) continue;
        const std::string& oldName = record.names[slot];
        const bool renamed = oldName.empty() || std::find(names.begin(), names.end(), oldName) == names.end();
        if (!recordSlotTaken.test(slot) && renamed) from[slot] = slot;
    }
    return from;
}

ScoreTexts ScoresForTeams(const JournalRecord& record, const ScoreTexts& names, const ScoreTexts& startScores) {
    return ScoresForTeams(record, std::bitset<kSlotCount>().set(), names, startScores).scores;
}

CarriedScores ScoresForTeams(const JournalRecord& record, const std::bitset<kSlotCount>& changedSinceStart,
                             const ScoreTexts& names, const ScoreTexts& startScores) {
    const auto from = RecordSlotsForTeams(record, names);
    CarriedScores result;
    for (size_t slot = 0; slot < size_t(kSlotCount); ++slot) {
        // The incoming bits are indexed by record slot, the resulting ones by new slot.
        const bool changed = from[slot] && changedSinceStart.test(*from[slot]);
        result.scores[slot] = changed ? record.scores[*from[slot]] : startScores[slot];
        result.changedSinceStart.set(slot, changed);
    }
    return result;
}

}  // namespace core
