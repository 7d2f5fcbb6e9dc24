// Scores follow their teams from a record of names and scores onto a board's names.
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "core/ansi.h"
#include "core/teamscores.h"

namespace {

core::ScoreTexts ten(std::vector<std::string> given, const std::string& rest) {
    core::ScoreTexts texts;
    texts.fill(rest);
    for (size_t i = 0; i < given.size(); ++i) texts[i] = given[i];
    return texts;
}

std::string cn(const char* utf8) { return core::toAnsi(QString::fromUtf8(utf8)); }

}  // namespace

TEST(ScoresForTeams, FollowTheRule) {
    const struct {
        const char* what;
        std::vector<std::string> oldNames, oldScores, newNames, expected;
    } cases[] = {
        {"kept", {"A", "B", "C"}, {"5", "-3", "12"}, {"A", "B", "C"}, {"5", "-3", "12"}},
        {"moved", {"A", "B", "C"}, {"5", "-3", "12"}, {"C", "A", "B"}, {"12", "5", "-3"}},
        {"renamed keeps its slot's score", {"A", "Bx", "C"}, {"5", "-3", "12"}, {"A", "B", "C"}, {"5", "-3", "12"}},
        {"removed: the slot left empty takes the start", {"A", "B", "C", "D"}, {"695", "10", "-5", "15"},
         {"B", "C", "D"}, {"10", "-5", "15", "0"}},
        {"added in a hidden slot takes that slot's own", {"A", "B"}, {"5", "-3", "0", "7"}, {"A", "B", "C", "D"},
         {"5", "-3", "0", "7"}},
        {"a new team where a kept one moved away takes the start", {"A", "B"}, {"5", "-3"}, {"B", "N"},
         {"-3", "0"}},
        {"a renamed slot whose score a moved team took", {"A", "B"}, {"5", "-3"}, {"X", "A"}, {"0", "5"}},
        {"duplicate names in the record match by slot only when renamed", {"A", "A", "C"}, {"5", "7", "12"},
         {"A", "A", "C"}, {"0", "0", "12"}},
        {"duplicate names in the record, renamed", {"A", "A"}, {"5", "7"}, {"P", "Q"}, {"5", "7"}},
        {"duplicate new names take the same team's score", {"A", "B"}, {"5", "-3"}, {"A", "A"}, {"5", "5"}},
        {"hidden slots keep their own", {"A", "", "C"}, {"5", "9", "12", "4", "", "", "", "", "", "x"},
         {"A", "", "C"}, {"5", "9", "12", "4", "", "", "", "", "", "x"}},
        {"count lowered and names moved", {cn("红队"), cn("蓝队"), cn("绿队"), cn("黄队")},
         {"695", "10", "-5", "15"}, {cn("蓝队"), cn("绿队"), cn("黄队")}, {"10", "-5", "15", "0"}},
        {"count raised", {"A", "B"}, {"5", "-3"}, {"A", "B", "C", "D", "E"}, {"5", "-3", "0", "0", "0"}},
        {"texts as they are, not numbers", {"A", "B"}, {"0x1F", " 7"}, {"B", "A"}, {" 7", "0x1F"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core::JournalRecord record{ten(c.oldNames, ""), ten(c.oldScores, "0")};
        const core::ScoreTexts start = ten({}, "0");
        EXPECT_EQ(core::ScoresForTeams(record, ten(c.newNames, ""), start), ten(c.expected, "0"));
    }
}

TEST(ScoresForTeams, EverySlotNotMatchedTakesItsOwnStart) {
    core::JournalRecord record{ten({"A", "B"}, ""), ten({"5", "-3"}, "2")};
    const core::ScoreTexts start = ten({"s1", "s2", "s3"}, "s");
    // B moved to slot 1; slot 2's team A is still on the board (slot 3): slot 2 starts.
    EXPECT_EQ(core::ScoresForTeams(record, ten({"B", "X", "A"}, ""), start), ten({"-3", "s2", "5"}, "2"));
}

TEST(ScoresForTeams, ATeamWhoseScoreNothingChangedTakesTheNewStart) {
    // Slots 1 and 3 were scored; 2 and 4 were not.
    core::JournalRecord record{ten({"A", "B", "C", "D"}, ""), ten({"5", "0", "0", "0"}, "0")};
    std::bitset<core::kSlotCount> changed;
    changed.set(0).set(2);
    const core::ScoreTexts start = ten({}, "100");
    // C moved to slot 1, D to slot 2: the changed score follows its team, the others start.
    const core::CarriedScores carried = core::ScoresForTeams(record, changed, ten({"C", "D", "A", "B"}, ""), start);
    EXPECT_EQ(carried.scores, ten({"0", "100", "5", "100"}, "100"));
    EXPECT_EQ(carried.changedSinceStart, std::bitset<core::kSlotCount>("0000000101"));
    // Every slot changed: the rule without the start's exception.
    EXPECT_EQ(core::ScoresForTeams(record, std::bitset<core::kSlotCount>().set(), ten({"C", "D", "A", "B"}, ""), start).scores,
              core::ScoresForTeams(record, ten({"C", "D", "A", "B"}, ""), start));
}
