#pragma once
// Which score each team of a board takes from an earlier record of names and scores: the
// rule for a board carried over from a settings save and for a restore after a crash.
#include <array>
#include <bitset>
#include <optional>

#include "core/journal.h"

namespace core {

// For each slot of the new board, in this order:
//  1. a non-empty name that is the name of exactly one slot of the record takes that slot's
//     score;
//  2. a slot still without a score takes the record's score of the same slot, when that
//     record slot was not taken in step 1 and its name is empty or not among the new names
//     (a renamed team keeps its score, a hidden slot its own);
//  3. every other slot takes its starting score.
// Hidden slots take part like the others.
ScoreTexts ScoresForTeams(const JournalRecord& record, const ScoreTexts& names, const ScoreTexts& startScores);
// The record's slot (from 0) whose score each slot takes by steps 1 and 2; nothing for step 3.
std::array<std::optional<size_t>, kSlotCount> RecordSlotsForTeams(const JournalRecord& record, const ScoreTexts& names);

// A settings save's scores: as above, except that a record slot whose score nothing changed
// since the contest began gives its team the new starting score.
struct CarriedScores {
    ScoreTexts scores;
    std::bitset<kSlotCount> changedSinceStart;  // the slots that took a changed score
};
CarriedScores ScoresForTeams(const JournalRecord& record, const std::bitset<kSlotCount>& changedSinceStart,
                             const ScoreTexts& names, const ScoreTexts& startScores);

}  // namespace core
