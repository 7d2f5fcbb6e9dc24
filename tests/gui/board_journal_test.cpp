// The journal of the scores on the real board: the question at start, the writes after every
// change, the one writer per program folder and the end that removes it.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <memory>

#include "board_common.h"
#include "core/journal.h"
#include "support/gui_support.h"
#include "widgets/messagebox.h"

using boardtest::Board;
using boardtest::click;

namespace {

const QString kQuestion =
    QStringLiteral("上次的比赛没有正常结束！点\"是\"恢复上次的得分，点\"否\"重新开始！");
const QString kJournal = QStringLiteral("opt/scores.journal");
// A tile is 192 pixels wide, so these columns lie on either side of its middle at 96. With the
// step of 1 and a start of 0, a press at 180 gives "1" and one at 10 gives "-1".
constexpr int kLeft = 10, kRight = 180;

core::ScoreTexts all(const std::string& text) {
    core::ScoreTexts texts;
    texts.fill(text);
    return texts;
}

// A journal of another run: slot n scored n * 10 - 3, slot 10 left at a reset text.
core::JournalRecord earlierRun() {
    core::JournalRecord r;
    for (int slot = 1; slot <= 10; ++slot) {
        r.names[size_t(slot - 1)] = "old " + std::to_string(slot);
        r.scores[size_t(slot - 1)] = std::to_string(slot * 10 - 3);
    }
    // Slot 10 would be "97". "007" replaces it because a restore that went through a number would
    // bring back "7" and fail the comparison of texts.
    r.scores[9] = "007";
    return r;
}

// Reads the file afresh on each call, so flushJournal has to come first, or a change still waiting
// to be written is missed.
std::optional<core::JournalRecord> journalOn(const Board& board) {
    if (!QFile::exists(board.folder.file(kJournal))) return std::nullopt;
    return core::ReadJournal(board.folder.readBytes(kJournal));
}

void settle(TForm1& form) {
    ASSERT_TRUE(guitest::waitFor([&] { return !form.timer1()->isActive(); }));
}

}  // namespace

// The journal has to be on disk before the form is built, and Boxes has to exist before a question
// can open, since it supplies the answer. Running the events while the form is still unshown gives
// a question asked too early its chance to appear.
TEST(BoardJournal, AskedAfterTheFirstFrameYesRestoresAllTenAsOneStep) {
    Board board;
    board.folder.writeBytes(kJournal, core::JournalBytes(earlierRun()));
    guitest::Boxes boxes(QStringLiteral("是"));
    TForm1 form;
    ASSERT_TRUE(form.writesJournal());
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.shown().empty()) << "asked before the first frame";
    boardtest::showWhole(form);
    ASSERT_TRUE(guitest::waitFor([&] { return !boxes.shown().empty(); }));
    settle(form);
    ASSERT_EQ(boxes.shown().size(), 1u);
    const widgets::ShownBox& box = boxes.shown()[0];
    EXPECT_EQ(box.text, kQuestion);
    EXPECT_EQ(box.title, QStringLiteral("提示"));
    EXPECT_EQ(box.icon, QMessageBox::Question);
    EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")}));
    EXPECT_EQ(box.owner, &form);

    // By slot, whatever the names are now; the pass runs.
    EXPECT_EQ(form.scores().texts(), earlierRun().scores);
    for (int slot = 1; slot <= 10; ++slot)
        EXPECT_EQ(form.ScoreLabel(slot)->text(), earlierRun().scores[size_t(slot - 1)]);
    EXPECT_EQ(form.NameLabel(1)->text(), boardtest::ansi("星火队"));
    // Taken after settle, so the restore's own pass is already counted. The undo then has to add
    // exactly one pass, although it sets ten slots back.
    const int passes = form.recentrePassCount();
    form.Undo();
    settle(form);
    EXPECT_EQ(form.scores().texts(), all("0")) << "the restore is one undo step";
    EXPECT_EQ(form.recentrePassCount(), passes + 1);
    form.Redo();
    EXPECT_EQ(form.scores().texts(), earlierRun().scores);
    form.flushJournal();
    ASSERT_TRUE(journalOn(board));
    EXPECT_EQ(journalOn(board)->scores, earlierRun().scores);
    EXPECT_EQ(journalOn(board)->names[0], boardtest::ansi("星火队")) << "the journal holds the names shown";
}

TEST(BoardJournal, NoRemovesTheJournalAndTheNextChangeWritesANewOne) {
    Board board;
    board.folder.writeBytes(kJournal, core::JournalBytes(earlierRun()));
    guitest::Boxes boxes(QStringLiteral("否"));
    TForm1 form;
    boardtest::showWhole(form);
    ASSERT_TRUE(guitest::waitFor([&] { return !boxes.shown().empty(); }));
    EXPECT_EQ(boxes.texts(), QStringList{kQuestion});
    EXPECT_EQ(form.scores().texts(), all("0"));
    // A write still waiting gets its chance to land here; without the flush, the missing file
    // would prove little.
    form.flushJournal();
    EXPECT_FALSE(QFile::exists(board.folder.file(kJournal)));
    click(form, 3, kRight);
    form.flushJournal();
    core::ScoreTexts expected = all("0");
    expected[2] = "1";
    ASSERT_TRUE(journalOn(board));
    EXPECT_EQ(journalOn(board)->scores, expected);
    EXPECT_EQ(boxes.shown().size(), 1u) << "asked once";
}

TEST(BoardJournal, NothingIsAskedWithoutAJournalOrWithOneEqualToTheStartOrUnreadable) {
    core::JournalRecord atStart = earlierRun();
    atStart.scores = all("0");
    const std::string good = core::JournalBytes(earlierRun());
    std::string newer = good;
    // The prefix is 19 characters long, so the character at index 19 becomes 9 and the rest stays
    // as it was.
    newer[std::string("scoreboard-journal ").size()] = '9';
    // nullopt means that no file is written, an empty string that a file of zero bytes is. The
    // garbage has length 11 because it takes in the literal's closing zero byte after its ten
    // characters.
    const struct { const char* what; std::optional<std::string> bytes; } cases[] = {
        {"no journal", std::nullopt},
        {"equal to the start, other names", core::JournalBytes(atStart)},
        {"torn", good.substr(0, good.size() / 2)},
        {"garbage", std::string("\x01\x02garbage\xFF", 11)},
        {"empty", std::string()},
        {"newer version", newer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Board board;
        if (c.bytes) board.folder.writeBytes(kJournal, *c.bytes);
        guitest::Boxes boxes(QStringLiteral("是"));
        TForm1 form;
        boardtest::showWhole(form);
        // The absence of a question means something only after the moment when one would come. The
        // callback marks the first frame, and processEvents then runs what was queued behind it.
        bool drawn = false;
        form.whenFirstFrameDrawn([&] { drawn = true; });
        ASSERT_TRUE(guitest::waitFor([&] { return drawn; }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_EQ(form.scores().texts(), all("0"));
        form.flushJournal();
        if (c.bytes) EXPECT_EQ(board.folder.readBytes(kJournal), *c.bytes) << "a run without changes writes none";
        // A file that was passed over must not block writing: this press takes slot 8 from 0 to
        // "-1", at index 7, and has to leave a readable journal in its place.
        click(form, 8, kLeft);
        form.flushJournal();
        ASSERT_TRUE(journalOn(board)) << "replaced at the next change";
        EXPECT_EQ(journalOn(board)->scores[7], "-1");
    }
}

TEST(BoardJournal, EveryChangeIsWrittenAndANormalEndRemovesIt) {
    Board board;
    guitest::Boxes boxes(QStringLiteral("是"));
    TForm1 form;
    boardtest::showWhole(form);
    form.flushJournal();
    EXPECT_FALSE(QFile::exists(board.folder.file(kJournal)));
    click(form, 1, kRight);
    click(form, 1, kRight);
    // Slot 1 now holds "2" and slot 6 "-1". The undo below takes back the last press alone, so
    // slot 6 returns to "0".
    click(form, 6, kLeft);
    form.flushJournal();
    ASSERT_TRUE(journalOn(board));
    EXPECT_EQ(journalOn(board)->scores, form.scores().texts());
    form.Undo();
    form.flushJournal();
    EXPECT_EQ(journalOn(board)->scores, form.scores().texts()) << "an undo is a change too";
    form.N5Click();  // the reset, answered Yes
    form.flushJournal();
    EXPECT_EQ(journalOn(board)->scores, all("0"));
    // No flush follows this press: close has to leave no file even straight after a change.
    click(form, 2, kRight);
    boxes.clear();
    form.close();
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_FALSE(QFile::exists(board.folder.file(kJournal)));
}

// Inside the inner block the answer No refuses the close, and the board goes on running. The end
// of the block then destroys the form with no close accepted, and the journal has to outlive it so
// that the next board can restore slot 4.
TEST(BoardJournal, ClosingAnsweredNoAndEndingOtherwiseKeepTheJournal) {
    Board board;
    {
        guitest::Boxes boxes(QStringLiteral("否"));
        TForm1 form;
        boardtest::showWhole(form);
        click(form, 4, kRight);
        form.close();
        EXPECT_EQ(boxes.shown().size(), 1u);
        form.flushJournal();
        ASSERT_TRUE(journalOn(board));
        EXPECT_EQ(journalOn(board)->scores[3], "1");
        // The board ends as the restart after a save ends it: no close at all.
    }
    ASSERT_TRUE(journalOn(board));
    guitest::Boxes boxes(QStringLiteral("是"));
    TForm1 next;
    boardtest::showWhole(next);
    ASSERT_TRUE(guitest::waitFor([&] { return !boxes.shown().empty(); }));
    EXPECT_EQ(boxes.texts(), QStringList{kQuestion});
    EXPECT_EQ(next.ScoreLabel(4)->text(), "1");
}

TEST(BoardJournal, ASecondBoardOnTheFolderNeitherAsksNorWritesAndTheNextTakesOver) {
    Board board;
    board.folder.writeBytes(kJournal, core::JournalBytes(earlierRun()));
    guitest::Boxes boxes(QStringLiteral("否"));
    auto first = std::make_unique<TForm1>();
    boardtest::showWhole(*first);
    ASSERT_TRUE(guitest::waitFor([&] { return boxes.shown().size() == 1; }));
    click(*first, 5, kRight);
    first->flushJournal();
    // The answer No dropped the earlier run, so the journal now holds slot 5 at "1". These bytes
    // are the measure of whether the second board writes anything.
    const std::string written = board.folder.readBytes(kJournal);

    TForm1 second;
    boardtest::showWhole(second);
    EXPECT_FALSE(second.writesJournal());
    EXPECT_TRUE(second.waitsForJournal());
    click(second, 9, kRight);
    click(second, 9, kRight);
    EXPECT_EQ(second.ScoreLabel(9)->text(), "2") << "the second board scores as usual";
    ASSERT_TRUE(guitest::waitFor([&] { return !second.waitsForJournal(); }, 8000));
    EXPECT_FALSE(second.writesJournal());
    click(second, 9, kRight);
    first->flushJournal();
    EXPECT_EQ(board.folder.readBytes(kJournal), written);
    EXPECT_EQ(boxes.shown().size(), 1u) << "the second board asked";

    // A board that starts while its predecessor still ends takes over once it has ended.
    boxes.clear();
    TForm1 third;
    EXPECT_TRUE(third.waitsForJournal());
    boardtest::showWhole(third);
    // The first board is destroyed without being closed, so its journal stays, with slot 5 at "1".
    // That differs from the start, which is why the third board asks once it is the writer. The
    // third has to be built before this line, or it would have nobody to wait for.
    first.reset();
    ASSERT_TRUE(guitest::waitFor([&] { return third.writesJournal(); }, 6000));
    ASSERT_TRUE(guitest::waitFor([&] { return !boxes.shown().empty(); }));
    EXPECT_EQ(boxes.texts(), QStringList{kQuestion});
}

TEST(BoardJournal, AWriteThatFailsShowsNothingAndTheNextChangeTriesAgain) {
    Board board;
    TForm1 form;  // no box is expected at all
    boardtest::showWhole(form);
    // The temporary file's place is taken, so every write fails.
    ASSERT_TRUE(QDir(board.folder.path()).mkpath("opt/scores.journal.tmp"));
    click(form, 2, kRight);
    click(form, 2, kRight);
    form.flushJournal();
    EXPECT_EQ(form.ScoreLabel(2)->text(), "2");
    EXPECT_FALSE(QFile::exists(board.folder.file(kJournal)));
    ASSERT_TRUE(QDir(board.folder.file("opt/scores.journal.tmp")).removeRecursively());
    // A write carries all ten score texts, so the first one that succeeds also holds the two
    // presses whose writes failed: the journal reads "3", not "1".
    click(form, 2, kRight);
    form.flushJournal();
    ASSERT_TRUE(journalOn(board));
    EXPECT_EQ(journalOn(board)->scores[1], "3");
}
