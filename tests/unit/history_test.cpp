/*
 * Checks ScoreHistory, which is bound to a Scores object, gathers its changes as steps and puts
 * earlier or later texts back into it. Each test creates the history before the scores start, so
 * that it sees the changes from the beginning. The tests then press, reset or replace scores, walk
 * through the steps and compare the texts and the number of steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/history.h"

using namespace core;

namespace {

ScoreTexts all(const std::string& text) {
    ScoreTexts texts;
    texts.fill(text);
    return texts;
}

// The observer keeps a pointer to this object, so a Causes must not be copied or moved, and the
// scores must not change after it is gone.
struct Causes {
    std::vector<ScoreCause> seen;
    explicit Causes(Scores& scores) {
        scores.observe([this](const ScoreChange& c) { seen.push_back(c.cause); });
    }
};

}  // namespace

TEST(ScoreHistory, UndoAndRedoWalkThePressesBackAndForth) {
    Scores scores;
    ScoreHistory history(scores);
    scores.start("0");
    EXPECT_FALSE(history.canUndo()) << "the start is no step";
    scores.press(1, 5, PressDirection::Add);
    scores.press(1, 5, PressDirection::Add);
    scores.press(3, 5, PressDirection::Subtract);
    // Attached after the presses, so that seen holds just the causes of the undos and redos.
    Causes causes(scores);

    // The newest step goes first: slot 3 returns from -5 to 0 before slot 1 steps from 10 to 5 to
    // 0.
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(scores.text(3), "0");
    EXPECT_EQ(scores.text(1), "10");
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(scores.text(1), "5");
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(scores.texts(), all("0"));
    EXPECT_FALSE(history.undo());

    ASSERT_TRUE(history.redo());
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(scores.text(1), "10");
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(scores.text(3), "-5");
    EXPECT_FALSE(history.redo());
    EXPECT_EQ(causes.seen, (std::vector<ScoreCause>{ScoreCause::Undo, ScoreCause::Undo, ScoreCause::Undo,
                                                    ScoreCause::Redo, ScoreCause::Redo, ScoreCause::Redo}));
    // Undo and redo are no steps of their own.
    EXPECT_EQ(history.undoableSteps(), 3u);
}

TEST(ScoreHistory, PressesThatChangeNothingAreNoSteps) {
    Scores scores;
    ScoreHistory history(scores);
    scores.start("abc");
    scores.press(1, 1, PressDirection::Add);      // not a number
    scores.replace(all("5"), ScoreCause::Restore);
    scores.press(2, 1, PressDirection::None);     // the middle column
    scores.press(2, 0, PressDirection::Add);      // a step of 0
    // Of the four calls after the start only the replacement changed a text, so it alone is a
    // step.
    EXPECT_EQ(history.undoableSteps(), 1u);
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(scores.texts(), all("abc"));
}

TEST(ScoreHistory, AChangeAfterUndoDropsWhatCouldBeRedone) {
    Scores scores;
    ScoreHistory history(scores);
    scores.start("0");
    scores.press(1, 1, PressDirection::Add);
    scores.press(2, 1, PressDirection::Add);
    ASSERT_TRUE(history.undo());
    ASSERT_TRUE(history.canRedo());
    // This press takes the place of the undone one on slot 2, leaving two steps: slot 1, then slot
    // 4.
    scores.press(4, 1, PressDirection::Subtract);
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.redo());
    EXPECT_EQ(scores.text(2), "0");
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(scores.text(4), "0");
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(scores.text(1), "0");
    EXPECT_FALSE(history.canUndo());
}

TEST(ScoreHistory, AResetAndARestoreAreOneStepEachOverAllTenSlots) {
    Scores scores;
    ScoreHistory history(scores);
    scores.start("0");
    // Each slot is raised by its own number, giving ten different texts, so an undo that mixed up
    // slots would be noticed.
    for (int slot = 1; slot <= kSlotCount; ++slot) scores.press(slot, slot, PressDirection::Add);
    const ScoreTexts scored = scores.texts();
    scores.reset("007");
    EXPECT_EQ(scores.texts(), all("007"));
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(scores.texts(), scored) << "one undo brings back all ten";
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(scores.texts(), all("007"));

    ScoreTexts restored = all("3");
    // The array counts from 0, so this is slot 10.
    restored[9] = "x";
    scores.replace(restored, ScoreCause::Restore);
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(scores.texts(), all("007"));
    // Ten presses and the reset make 11; the restore was undone and no longer counts.
    EXPECT_EQ(history.undoableSteps(), 11u);
}

TEST(ScoreHistory, KeepsTheNewestStepsWithinItsCapacity) {
    // Either limit can drop old steps. In the last case the text limit does it: 10 bytes at 2 per
    // step keep 5 steps, far below the 1000 allowed.
    const struct { size_t steps, textBytes; int presses; size_t kept; } cases[] = {
        {3, 1 << 20, 5, 3},
        {100000, ScoreHistory::kDefaultTextBytes, 100005, 100000},
        {1000, 10, 10, 5},  // every step here holds two one-byte texts
    };
    for (const auto& c : cases) {
        Scores scores;
        ScoreHistory history(scores, c.steps, c.textBytes);
        scores.start("5");
        // Slots 1 and 2 take turns, beginning with slot 1.
        for (int i = 0; i < c.presses; ++i) scores.press(1 + i % 2, 1, PressDirection::Subtract);
        const ScoreTexts last = scores.texts();
        size_t undone = 0;
        while (history.undo()) ++undone;
        EXPECT_EQ(undone, c.kept) << c.steps;
        // Back to the scores just before the oldest step kept.
        const int dropped = c.presses - int(c.kept);
        // Dropped presses can no longer be undone, and slot 1 has the extra one when their number
        // is odd. With 5 dropped, slot 1 lost 3 and stands at 2, while slot 2 lost 2 and stands at
        // 3.
        const int expectSlot1 = 5 - (dropped + 1) / 2, expectSlot2 = 5 - dropped / 2;
        EXPECT_EQ(scores.text(1), std::to_string(expectSlot1)) << c.steps;
        EXPECT_EQ(scores.text(2), std::to_string(expectSlot2)) << c.steps;
        while (history.redo()) {}
        // Dropping old steps must not harm the way forward: redoing everything kept leads to the
        // final scores again.
        EXPECT_EQ(scores.texts(), last) << c.steps;
    }
}
