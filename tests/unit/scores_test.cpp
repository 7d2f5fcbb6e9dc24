/*
 * Checks how the scores of all slots change and how observers hear of it. Scores are kept as text
 * and compared as text, and a start, reset, press or replace reports one change carrying its
 * cause, the texts before and after and the slots that differ. If no text differs, observers hear
 * nothing. Apart from that, the scores remember which slots were touched since the start or last
 * reset, even if the values came back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/scores.h"

using namespace core;

namespace {

// The observer holds this, so a Recorder must stay where it was built and outlive further changes
// to the scores. It sees changes made after it was attached, which is why some tests start the
// scores first.
struct Recorder {
    std::vector<ScoreChange> changes;
    explicit Recorder(Scores& scores) {
        scores.observe([this](const ScoreChange& c) { changes.push_back(c); });
    }
};

}  // namespace

TEST(Scores, KeepTheStoredTextUntilAPressRewritesIt) {
    Scores scores;
    Recorder seen(scores);
    scores.start("7");
    scores.reset("007");
    EXPECT_EQ(scores.text(4), "007");
    ASSERT_TRUE(scores.press(4, 1, PressDirection::Add));
    EXPECT_EQ(scores.text(4), "8");
    EXPECT_EQ(scores.text(5), "007");
    ASSERT_EQ(seen.changes.size(), 3u);
    EXPECT_EQ(seen.changes[1].cause, ScoreCause::Reset);
    // 7 and 007 are the same number, yet all ten slots count as changed because their text
    // differs.
    EXPECT_EQ(seen.changes[1].changedSlots.count(), 10u);
    const ScoreChange& press = seen.changes[2];
    EXPECT_EQ(press.cause, ScoreCause::Press);
    EXPECT_EQ(press.changedSlots.count(), 1u);
    EXPECT_TRUE(press.changed(4));
    // The before and after arrays count from 0, so slot 4 is index 3, while changed() takes the
    // slot number.
    EXPECT_EQ(press.before[3], "007");
    EXPECT_EQ(press.after[3], "8");
}

// The return value tells whether the press was accepted, not whether the score moved. Adding 1 to
// 2147483647 or subtracting 0 is accepted but leaves the text alone; text that is no number, or no
// direction, is refused.
TEST(Scores, PressesThatChangeNothingTellNoObserver) {
    const struct { const char* text; int32_t step; PressDirection direction; bool counted; } cases[] = {
        {"abc", 1, PressDirection::Add, false},       // not a number
        {"", 1, PressDirection::Add, false},
        {"5", 1, PressDirection::None, false},        // the middle column
        {"2147483647", 1, PressDirection::Add, true},  // held at the end
        {"5", 0, PressDirection::Subtract, true},
    };
    for (const auto& c : cases) {
        Scores scores;
        scores.start(c.text);
        Recorder seen(scores);
        EXPECT_EQ(scores.press(1, c.step, c.direction), c.counted) << c.text;
        EXPECT_EQ(scores.text(1), c.text);
        EXPECT_TRUE(seen.changes.empty()) << c.text;
    }
}

TEST(Scores, ReplaceTellsTheCauseAndOnlyTheChangedSlots) {
    Scores scores;
    scores.start("0");
    Recorder seen(scores);
    ScoreTexts texts = scores.texts();
    texts[0] = "3";
    texts[9] = "-2";
    scores.replace(texts, ScoreCause::Restore);
    scores.replace(texts, ScoreCause::Restore);  // the same again: no change
    ASSERT_EQ(seen.changes.size(), 1u);
    EXPECT_EQ(seen.changes[0].cause, ScoreCause::Restore);
    EXPECT_TRUE(seen.changes[0].changed(1));
    EXPECT_TRUE(seen.changes[0].changed(10));
    EXPECT_EQ(seen.changes[0].changedSlots.count(), 2u);
    // Slots run from 1 to 10, and a press just outside either end is refused.
    EXPECT_FALSE(scores.press(0, 1, PressDirection::Add));
    EXPECT_FALSE(scores.press(11, 1, PressDirection::Add));
}

TEST(Scores, KnowWhichSlotsChangedSinceTheStartOrTheLastReset) {
    Scores scores;
    scores.start("0");
    EXPECT_TRUE(scores.changedSinceStart().none());
    scores.press(2, 5, PressDirection::Add);
    scores.press(2, 5, PressDirection::Subtract);  // back to its start: changed all the same
    ScoreTexts texts = scores.texts();
    texts[6] = "9";
    scores.replace(texts, ScoreCause::Undo);
    // A bitset string is read from the right, so the ones stand for bits 1 and 6, which are slots
    // 2 and 7. Slot 2 is set although 5 was added and taken away again.
    EXPECT_EQ(scores.changedSinceStart(), std::bitset<kSlotCount>("0001000010"));
    scores.reset("0");
    EXPECT_TRUE(scores.changedSinceStart().none());
    scores.press(3, 5, PressDirection::Add);
    scores.press(3, 5, PressDirection::Subtract);
    // The marks must be cleared even though no observer has anything to hear, so clearing cannot
    // depend on a text having changed.
    scores.reset("0");  // changes no score, and starts afresh all the same
    EXPECT_TRUE(scores.changedSinceStart().none());
    texts = scores.texts();
    texts[0] = "1";
    scores.replace(texts, ScoreCause::Redo);
    texts[9] = "3";
    scores.replace(texts, ScoreCause::Restore);
    texts[4] = "4";
    // A replace with the Start cause adds no mark for slot 5, but it also keeps the marks already
    // set for slots 1 and 10.
    scores.replace(texts, ScoreCause::Start);  // a carried start is no change
    EXPECT_EQ(scores.changedSinceStart(), std::bitset<kSlotCount>("1000000001"));
}
