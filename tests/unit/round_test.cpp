/*
 * Checks what an answer is worth in a plain, a wager and a free round, how those points turn into
 * a score press, and how a running game moves between rounds. Points come from the round, the
 * answer, the picked stake and the current step; an empty result means the answer cannot be scored
 * yet, which differs from 0 points. The play object holds the current round and the pick, so its
 * tests are sequences in which each step relies on the one before.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/round.h"

using namespace core;

namespace {

// Leaves stakes empty, which is what makes the round refuse a pick.
Round plain(int32_t right, int32_t wrong) {
    Round r;
    r.name = QStringLiteral("必答题");
    r.right = right;
    r.wrong = wrong;
    return r;
}

// Sets no right or wrong points, as a wager is worth its picked stake.
Round wager(std::vector<int32_t> stakes) {
    Round r;
    r.name = QStringLiteral("风险题");
    r.stakes = std::move(stakes);
    return r;
}

}  // namespace

// Each row passes a step of 7, which shows up in the free round alone; the other kinds must ignore
// it. A plain wrong answer at 0 yields a real 0, whereas a wager without a stake yields no value.
TEST(Round, PointsAnAnswerGivesInEachKind) {
    const std::optional<int32_t> none;
    const struct {
        const char* what;
        Round round;
        Answer answer;
        std::optional<int32_t> stake;
        std::optional<int32_t> points;
    } cases[] = {
        {"plain right", plain(10, 0), Answer::Right, none, 10},
        {"plain wrong at 0", plain(10, 0), Answer::Wrong, none, 0},
        {"buzzer wrong", plain(10, -10), Answer::Wrong, none, -10},
        {"a stake is no matter outside 风险", plain(10, -10), Answer::Right, 30, 10},
        {"风险 right adds the stake", wager({10, 20, 30}), Answer::Right, 20, 20},
        {"风险 wrong takes it", wager({10, 20, 30}), Answer::Wrong, 30, -30},
        {"风险 without a pick: nothing", wager({10, 20, 30}), Answer::Right, none, none},
        {"风险 without a pick, wrong: nothing", wager({10, 20, 30}), Answer::Wrong, none, none},
        {"free right is the step", FreeRound(), Answer::Right, none, 7},
        {"free wrong takes the step", FreeRound(), Answer::Wrong, none, -7},
    };
    for (const auto& c : cases) EXPECT_EQ(AnswerPoints(c.round, c.answer, c.stake, 7), c.points) << c.what;
}

TEST(Round, PointsAsAPress) {
    const int32_t lowest = std::numeric_limits<int32_t>::min();
    const int32_t highest = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(PressForPoints(10), (PointsPress{10, PressDirection::Add}));
    EXPECT_EQ(PressForPoints(-30), (PointsPress{30, PressDirection::Subtract}));
    EXPECT_EQ(PressForPoints(0).direction, PressDirection::None);
    // The size of the lowest int32_t is 2147483648, one more than the type can hold, so the step
    // is capped at 2147483647 instead of overflowing on negation.
    EXPECT_EQ(PressForPoints(lowest), (PointsPress{highest, PressDirection::Subtract}));
    // Feeds the split points into the score code: -10 becomes step 10 with Subtract, and 100 turns
    // into 90.
    const PointsPress p = PressForPoints(-10);
    EXPECT_EQ(ScoreTextAfterPress("100", p.step, p.direction), "90");
}

TEST(RoundPlay, AWagerIsRefusedUntilPickedAndThePickClearsAfterEachAnswer) {
    RoundPlay play({plain(10, 0), wager({10, 20, 30, 40, 50})});
    EXPECT_EQ(play.current(), 0u);
    EXPECT_EQ(play.points(Answer::Right, 1), 10);
    EXPECT_FALSE(play.pick(0)) << "no stakes in a plain round";
    EXPECT_FALSE(play.picked());

    ASSERT_TRUE(play.choose(1));
    EXPECT_EQ(play.round().name, QStringLiteral("风险题"));
    EXPECT_EQ(play.points(Answer::Right, 1), std::nullopt);
    EXPECT_FALSE(play.pick(5));
    // Picks are positions counted from 0, so 4 is the stake of 50 and 5 was out of range. The
    // following pick(1) replaces it with 20, the amount the next checks expect.
    ASSERT_TRUE(play.pick(4));
    ASSERT_TRUE(play.pick(1)) << "picked again before the answer";
    EXPECT_EQ(play.points(Answer::Wrong, 1), -20);
    EXPECT_EQ(play.points(Answer::Right, 1), 20) << "asking changes nothing";
    // Asking for points leaves the pick in place; this call is what uses it up. Without it the
    // next question would be scored with the old stake.
    play.answered();
    EXPECT_EQ(play.points(Answer::Right, 1), std::nullopt) << "the next question is picked anew";

    ASSERT_TRUE(play.pick(2));
    ASSERT_TRUE(play.choose(0));
    ASSERT_TRUE(play.choose(1));
    EXPECT_FALSE(play.picked()) << "choosing a round clears the pick";
    // A refused choice leaves the current round as it was, at index 1.
    EXPECT_FALSE(play.choose(2));
    EXPECT_EQ(play.current(), 1u);
}

// An empty list is replaced by one free round, so round() has something to return. Its points
// follow the step passed in: a wrong answer at step 5 costs 5.
TEST(RoundPlay, NoRoundsIsTheFreeRound) {
    RoundPlay play({});
    ASSERT_EQ(play.rounds().size(), 1u);
    EXPECT_TRUE(play.round().free);
    EXPECT_EQ(play.round().name, QStringLiteral("自由计分"));
    EXPECT_EQ(play.points(Answer::Wrong, 5), -5);
}
