#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/history.h"
#include "core/round.h"
#include "core/subtotals.h"

using namespace core;

namespace {

// The scores, their history and the subtotals as a board holds them, with the round that is
// current and the subtotals a restore brings.
struct Contest {
    Scores scores;
    ScoreHistory history{scores};
    Subtotals subtotals{3};
    size_t round = 0;
    std::optional<SubtotalTable> restoring;

    Contest() {
        scores.start("100");
        scores.observe([this](const ScoreChange& change) {
            if (change.cause == ScoreCause::Restore && restoring) subtotals.restore(*restoring);
            else subtotals.record(change, round);
        });
    }
    void points(int slot, int32_t points) {
        const PointsPress p = PressForPoints(points);
        scores.press(slot, p.step, p.direction);
    }
};

using Step = std::function<void(Contest&)>;

Step in(size_t round) { return [=](Contest& c) { c.round = round; }; }
Step give(int slot, int32_t points) { return [=](Contest& c) { c.points(slot, points); }; }
Step undo() { return [](Contest& c) { c.history.undo(); }; }
Step redo() { return [](Contest& c) { c.history.redo(); }; }
Step reset() { return [](Contest& c) { c.scores.reset("100"); }; }

// Round r's points for slots 1, 2, 3 (the others 0) and its standing changes.
struct Row {
    size_t round;
    int64_t s1, s2, s3, changes;
};

SubtotalTable table(std::initializer_list<Row> rows) {
    SubtotalTable t(3);
    for (const Row& r : rows) {
        t[r.round].points[0] = r.s1;
        t[r.round].points[1] = r.s2;
        t[r.round].points[2] = r.s3;
        t[r.round].changes = r.changes;
    }
    return t;
}

}  // namespace

TEST(Subtotals, FollowTheChangesOverUndoRedoAndReset) {
    const struct {
        const char* what;
        std::vector<Step> steps;
        SubtotalTable expected;
    } cases[] = {
        {"nothing", {}, table({})},
        {"presses in two rounds", {give(1, 10), give(2, -10), in(1), give(1, 30), give(1, -20)},
         table({{0, 10, -10, 0, 2}, {1, 10, 0, 0, 2}})},
        {"an undo takes back in the round it was made, whatever is current",
         {give(1, 10), in(2), undo()}, table({})},
        {"an undo and a redo", {give(1, 10), give(3, 20), undo(), undo(), redo()}, table({{0, 10, 0, 0, 1}})},
        {"a redo in another round goes back to the step's round", {give(1, 10), undo(), in(1), redo()},
         table({{0, 10, 0, 0, 1}})},
        {"a new change drops what could be made again", {give(1, 10), give(2, 10), undo(), in(1), give(3, 5), redo()},
         table({{0, 10, 0, 0, 1}, {1, 0, 0, 5, 1}})},
        {"changes that sum to 0 still stand", {give(1, 10), give(1, -10)}, table({{0, 0, 0, 0, 2}})},
        {"a reset makes every subtotal 0", {give(1, 10), in(2), give(2, 20), reset()}, table({})},
        {"the reset's undo brings them back", {give(1, 10), in(2), give(2, 20), reset(), undo()},
         table({{0, 10, 0, 0, 1}, {2, 0, 20, 0, 1}})},
        {"and its redo makes them 0 again", {give(1, 10), reset(), undo(), redo()}, table({})},
        {"undo past a reset", {give(1, 10), give(2, 5), reset(), in(1), give(3, 7), undo(), undo(), undo()},
         table({{0, 10, 0, 0, 1}})},
        {"a reset with nothing to reset is no change", {reset(), give(1, 10), undo(), undo()}, table({})},
        {"0 points are no change", {give(1, 0), give(1, 10), undo(), undo(), redo()}, table({{0, 10, 0, 0, 1}})},
        {"the clamp counts what changed", {give(1, 2147483647), give(1, 10), in(1), give(1, -2147483647)},
         table({{0, 2147483547, 0, 0, 1}, {1, -2147483647, 0, 0, 1}})},
    };
    for (const auto& c : cases) {
        Contest contest;
        for (const Step& step : c.steps) step(contest);
        EXPECT_EQ(contest.subtotals.table(), c.expected) << c.what;
    }
}

TEST(Subtotals, ARestoreIsOneStepWithTheRecordsSubtotals) {
    Contest c;
    c.points(1, 10);
    c.restoring = table({{0, 40, 0, 0, 3}, {2, 0, -20, 0, 1}});
    ScoreTexts restored = c.scores.texts();
    restored[0] = "140";
    restored[1] = "80";
    c.scores.replace(restored, ScoreCause::Restore);
    EXPECT_EQ(c.subtotals.table(), *c.restoring);
    EXPECT_TRUE(c.subtotals.changed(2));
    EXPECT_FALSE(c.subtotals.changed(1));
    c.restoring.reset();
    c.history.undo();
    EXPECT_EQ(c.subtotals.table(), table({{0, 10, 0, 0, 1}}));
    c.history.redo();
    EXPECT_EQ(c.subtotals.points(2, 2), -20);

    ScoreTexts older = restored;
    older[2] = "150";
    c.scores.replace(older, ScoreCause::Restore);
    EXPECT_EQ(c.subtotals.table(), table({})) << "an older record brings no subtotals";
}

TEST(Subtotals, AStartOrACarryOverTakesItsTableWithNoStepBack) {
    Contest c;
    c.points(1, 10);
    c.subtotals.start(table({{1, 5, 6, 7, 2}}));
    EXPECT_EQ(c.subtotals.points(1, 3), 7);
    c.history.undo();  // the history of before the start: nothing of the subtotals' own to take back
    EXPECT_EQ(c.subtotals.table(), table({{1, 5, 6, 7, 2}}));

    Subtotals fewer(2);
    fewer.start(table({{0, 1, 0, 0, 1}, {2, 9, 9, 9, 1}}));
    EXPECT_EQ(fewer.table().size(), 2u) << "a round the file no longer has is cut";
    EXPECT_EQ(fewer.points(0, 1), 1);
}

TEST(Subtotals, KeepNoMoreStepsThanTheHistory) {
    Scores scores;
    scores.start("0");
    ScoreHistory history(scores, 3);
    Subtotals subtotals(1, 3);
    scores.observe([&](const ScoreChange& change) { subtotals.record(change, 0); });
    for (int i = 1; i <= 5; ++i) scores.press(1, i, PressDirection::Add);  // 15 in all
    while (history.undo()) {
    }
    EXPECT_EQ(scores.text(1), "3");
    EXPECT_EQ(subtotals.points(0, 1), 3) << "the two oldest steps stand in both";
    EXPECT_EQ(subtotals.table()[0].changes, 2);
}
