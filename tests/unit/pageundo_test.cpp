/*
 * Checks that a remote page can take back its own presses without touching those of other pages or
 * of the board. PageUndo and ScoreHistory both work on one Scores object, so each test mixes page
 * presses, board presses and both kinds of undo, and then reads the slot texts. Scores start at
 * 10, which lets each step be followed by hand.
 */
#include <gtest/gtest.h>

#include "core/history.h"
#include "core/pageundo.h"

using namespace core;

namespace {

// The order of members matters: history and pages are built with a reference to scores, which must
// exist first. The observer keeps a pointer to the Board, so a Board must not be copied or moved.
struct Board {
    Scores scores;
    ScoreHistory history{scores};
    PageUndo pages{scores};
    std::vector<ScoreChange> seen;
    Board() {
        // Started before observing, so seen holds only what the test does afterwards.
        scores.start("10");
        scores.observe([this](const ScoreChange& c) { seen.push_back(c); });
    }
    std::string at(int slot) const { return scores.text(slot); }
};

constexpr auto kAdd = PressDirection::Add;
constexpr auto kSubtract = PressDirection::Subtract;

}  // namespace

TEST(PageUndo, APageTakesBackItsOwnLastPressNeverAnothersOrTheBoards) {
    Board b;
    ASSERT_TRUE(b.pages.press("a", "评委1", 1, 5, kAdd));     // slot 1: 15
    ASSERT_TRUE(b.pages.press("a", "评委1", 2, 5, kSubtract)); // slot 2: 5
    ASSERT_TRUE(b.pages.press("b", "评委2", 3, 5, kAdd));     // slot 3: 15
    ASSERT_TRUE(b.scores.press(4, 5, kAdd, PressSource::Pointer));  // the board's: slot 4: 15

    // Page a's latest press is the 5 taken from slot 2, although two others pressed later; slot 2
    // returns from 5 to 10.
    ASSERT_TRUE(b.pages.undo("a", "评委1", 5));
    EXPECT_EQ(b.at(2), "10");
    EXPECT_EQ(b.at(3), "15") << "another page's later press stays";
    EXPECT_EQ(b.at(4), "15") << "the board's later press stays";
    ASSERT_TRUE(b.pages.undo("a", "评委1", 5));
    EXPECT_EQ(b.at(1), "10");
    EXPECT_FALSE(b.pages.undo("a", "评委1", 5)) << "nothing of page a is left";
    EXPECT_FALSE(b.pages.undo("c", "评委3", 5)) << "a page that never pressed";
    EXPECT_EQ(b.at(3), "15");
    EXPECT_EQ(b.at(4), "15");

    // Each take-back is a new change of its own, named by the page, and one undo step of the board.
    const ScoreChange& last = b.seen.back();
    EXPECT_EQ(last.cause, ScoreCause::PageUndo);
    EXPECT_EQ(last.device, "评委1");
    EXPECT_TRUE(last.changed(1));
    EXPECT_EQ(last.changedSlots.count(), 1u);
    // Comes after the checks on last, since a further change pushed to seen may move the element
    // it refers to.
    ASSERT_TRUE(b.history.undo());
    EXPECT_EQ(b.at(1), "15") << "the board's undo takes back the page's undo";
}

TEST(PageUndo, APressSinceOnTheSameSlotIsKeptAndTheBoardsUndoForgetsThePress) {
    Board b;
    b.pages.press("a", "评委1", 1, 5, kAdd);                 // 15
    b.scores.press(1, 5, kAdd, PressSource::Key);            // 20, the board's
    // Slot 1 goes 10, 15, 20 and back to 15: the undo takes off the amount and does not restore
    // the older text, which would lose the board's press.
    ASSERT_TRUE(b.pages.undo("a", "评委1", 5));
    EXPECT_EQ(b.at(1), "15") << "only page a's 5 comes off";

    // The board's undo has taken the page's press back already: the page's undo does not again.
    b.pages.press("a", "评委1", 2, 5, kAdd);                 // slot 2: 15
    b.pages.press("a", "评委1", 1, 5, kSubtract);            // slot 1: 10
    // Undoes the page's subtraction and so strikes it from the page's own list, which leaves the
    // press on slot 2 as its latest.
    ASSERT_TRUE(b.history.undo());                           // slot 1: 15
    ASSERT_TRUE(b.pages.undo("a", "评委1", 5));
    EXPECT_EQ(b.at(1), "15");
    EXPECT_EQ(b.at(2), "10") << "the page's press before it is taken back instead";

    // A reset forgets every press.
    b.pages.press("a", "评委1", 3, 5, kAdd);
    b.scores.reset("0");
    EXPECT_FALSE(b.pages.undo("a", "评委1", 5));
    EXPECT_EQ(b.at(3), "0");
}

TEST(PageUndo, APressAtTheClampIsNoPressToTakeBack) {
    Board b;
    // Slot 1 starts at the largest 32-bit integer, where adding has no effect.
    b.scores.replace({"2147483647", "10", "10", "10", "10", "10", "10", "10", "10", "10"}, ScoreCause::Restore);
    b.pages.press("a", "评委1", 2, 1, kAdd);                 // slot 2: 11
    EXPECT_TRUE(b.pages.press("a", "评委1", 1, 1, kAdd)) << "counted, at the clamp";
    EXPECT_EQ(b.at(1), "2147483647");
    // Skips the press that changed nothing and takes back slot 2, from 11 to 10. Undoing the
    // clamped press would have lowered slot 1 below where it began.
    ASSERT_TRUE(b.pages.undo("a", "评委1", 1));
    EXPECT_EQ(b.at(1), "2147483647");
    EXPECT_EQ(b.at(2), "10");
}
