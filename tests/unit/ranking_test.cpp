/*
 * Checks the order of teams that RankTeams makes from the score texts and the slots shown. Each
 * case lists the expected teams from first to last and is compared entry by entry.
 */
#include <gtest/gtest.h>

#include "core/ranking.h"

using namespace core;

namespace {

// Indexed by slot number from 1, so element 0 stays false.
std::array<bool, kSlotCount + 1> shownSlots(std::initializer_list<int> slots) {
    std::array<bool, kSlotCount + 1> shown{};
    for (int s : slots) shown[size_t(s)] = true;
    return shown;
}

// Scores are indexed from 0, one less than the slot: the first text belongs to slot 1. Slots
// without a text get "0", as slot 8 does in the case of one team.
ScoreTexts texts(std::initializer_list<const char*> t) {
    ScoreTexts out;
    out.fill("0");
    size_t i = 0;
    for (const char* s : t) out[i++] = s;
    return out;
}

}  // namespace

TEST(Ranking, OrdersByScoreWithTiesAndNonNumbers) {
    // The place counts positions without gaps, while tied teams share a rank and the next rank
    // skips: 9, 5, 5, 1 give places 1 to 4 and ranks 1, 2, 2, 4.
    struct Ranked {
        int slot, place, rank;
    };
    // In the integer rule's case "$10" is 16, " 15" and "0x0F" tie at 15, and "12a" is no number
    // and goes last. The extremes lie too far apart for their difference to fit in 32 bits, so a
    // comparison by subtraction would get them wrong.
    const struct {
        const char* what;
        ScoreTexts scores;
        std::array<bool, kSlotCount + 1> shown;
        std::vector<Ranked> ranked;
    } cases[] = {
        {"plain order", texts({"10", "30", "20"}), shownSlots({1, 2, 3}), {{2, 1, 1}, {3, 2, 2}, {1, 3, 3}}},
        {"ties keep slot order and share a rank", texts({"5", "9", "5", "9", "1"}), shownSlots({1, 2, 3, 4, 5}),
         {{2, 1, 1}, {4, 2, 1}, {1, 3, 3}, {3, 4, 3}, {5, 5, 5}}},
        {"the rank after a tie", texts({"9", "5", "5", "1"}), shownSlots({1, 2, 3, 4}),
         {{1, 1, 1}, {2, 2, 2}, {3, 3, 2}, {4, 4, 4}}},
        {"not a number goes last", texts({"abc", "-5", "", "3"}), shownSlots({1, 2, 3, 4}),
         {{4, 1, 1}, {2, 2, 2}, {1, 3, 3}, {3, 4, 3}}},
        {"the integer rule: hex and blanks", texts({"$10", " 15", "0x0F", "12a"}), shownSlots({1, 2, 3, 4}),
         {{1, 1, 1}, {2, 2, 2}, {3, 3, 2}, {4, 4, 4}}},
        {"hidden slots take no place", texts({"1", "100", "2", "3", "4", "50"}), shownSlots({1, 3, 6}),
         {{6, 1, 1}, {3, 2, 2}, {1, 3, 3}}},
        {"one team", texts({"7"}), shownSlots({8}), {{8, 1, 1}}},
        {"no team", texts({}), shownSlots({}), {}},
        {"extremes", texts({"-2147483648", "2147483647", "0"}), shownSlots({1, 2, 3}),
         {{2, 1, 1}, {3, 2, 2}, {1, 3, 3}}},
    };
    for (const auto& c : cases) {
        const std::vector<RankedTeam> got = RankTeams(c.scores, c.shown);
        // Has to stop the test, as the loop indexes both lists by the same count.
        ASSERT_EQ(got.size(), c.ranked.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].slot, c.ranked[i].slot) << c.what << " #" << i;
            EXPECT_EQ(got[i].place, c.ranked[i].place) << c.what << " #" << i;
            EXPECT_EQ(got[i].rank, c.ranked[i].rank) << c.what << " #" << i;
        }
    }
}
