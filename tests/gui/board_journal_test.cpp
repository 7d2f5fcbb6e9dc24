// The journal of the scores on the real board: the question at start, the writes after every
// change, the one writer per program folder and the end that removes it.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <QFile>
#include <memory>

#include <QPushButton>

#include "board/changelog.h"
#include "console_controls.h"
#include "board/console.h"
#include "core/changelog.h"
#include "board_common.h"
#include "widgets/notice.h"
#include "core/settings.h"
#include "core/system.h"
#include "core/journal.h"
#include "support/gui_support.h"
#include "widgets/messagebox.h"

using boardtest::Board;
using boardtest::click;

namespace {

// First line of the box's text. questionFor adds a line break and the teams, and the tests compare
// the whole string, so a change of wording, quotes or marks on the board must be made here too.
const QString kQuestion =
    QStringLiteral("上次的比赛没有正常结束！点\"是\"恢复上次的得分，点\"否\"重新开始！");
// Told as a notice, never in a box: on the console's noticeLine while the console is open,
// otherwise over the board.
const QString kProtectionOff = QStringLiteral("得分记录无法写入 opt 文件夹，软件意外关闭时得分可能丢失。");
const QString kLogOff = QStringLiteral("得分明细无法写入 opt/logs 文件夹。");
// Same names in the same order as the default names of the Board fixture. questionFor pairs them
// with scores by index, so a Board built with other names cannot be checked with it.
const char* const kTeams[] = {"星火队", "雄鹰队", "飞龙队", "猛虎队", "蛟龙队", "凌云队", "启航队", "智慧队", "先锋队", "探索队"};

// The question with what Yes would restore: the fixture's ten teams with the given texts.
QString questionFor(const core::ScoreTexts& scores) {
    QStringList teams;
    // For earlierRun the line reads 星火队：7，雄鹰队：17 and so on up to 探索队：007. The names are those on
    // the board now, not the "old n" names in the journal.
    for (int i = 0; i < 10; ++i) teams << QString::fromUtf8(kTeams[i]) + QStringLiteral("：") + QString::fromStdString(scores[size_t(i)]);
    return kQuestion + u'\n' + teams.join(QStringLiteral("，"));
}
const QString kJournal = QStringLiteral("opt/scores.journal");
// Columns within a tile, which the worked settings make 192 wide. A left press at 10 takes a point
// off and one at 180 adds one, by the step of 1 in jiajianfenzhi.
constexpr int kLeft = 10, kRight = 180;

// With "0" these are the scores of a fresh board, since chushifenzhi is 0 in the worked settings.
core::ScoreTexts all(const std::string& text) {
    core::ScoreTexts texts;
    texts.fill(text);
    return texts;
}

// A journal of another run: slot n scored n * 10 - 3, slot 10 left at a reset text.
core::JournalRecord earlierRun() {
    core::JournalRecord r;
    for (int slot = 1; slot <= 10; ++slot) {
        // These names match no team of the fixture, so a restore can only go by slot. Slot 1 gets
        // 7, slot 2 gets 17, slot 9 gets 87.
        r.names[size_t(slot - 1)] = "old " + std::to_string(slot);
        r.scores[size_t(slot - 1)] = std::to_string(slot * 10 - 3);
    }
    // A text that would come back as "7" if it went through a number. Comparing it later shows
    // that score texts are kept as they are.
    r.scores[9] = "007";
    return r;
}

// Empty both when the file is missing and when its bytes do not read as a journal. Flush the
// board's journal before calling it, so that the last change is on disk.
std::optional<core::JournalRecord> journalOn(const Board& board) {
    if (!QFile::exists(board.folder.file(kJournal))) return std::nullopt;
    return core::ReadJournal(board.folder.readBytes(kJournal));
}

void settle(BoardWindow& form) {
    // A failed ASSERT in a helper leaves only the helper, and the calling test goes on after it.
    ASSERT_TRUE(guitest::waitFor([&] { return !form.recentrePending(); }));
}

}  // namespace

TEST(BoardJournal, AskedAfterTheFirstFrameYesRestoresAllTenAsOneStep) {
    Board board;
    // The file has to be there before the BoardWindow is built, as the journal of an earlier run
    // would be.
    board.folder.writeBytes(kJournal, core::JournalBytes(earlierRun()));
    guitest::Boxes boxes(QStringLiteral("是"));
    BoardWindow form;
    ASSERT_TRUE(form.journal().writes());
    // Gives a question asked too early the chance to appear, so that the check below means
    // something. The window has not been shown at this point.
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.shown().empty()) << "asked before the first frame";
    boardtest::showWhole(form);
    ASSERT_TRUE(guitest::waitFor([&] { return !boxes.shown().empty(); }));
    // The restore changes the labels, which can leave a recentring pass pending. It must be over
    // before the passes are counted further down.
    settle(form);
    ASSERT_EQ(boxes.shown().size(), 1u);
    const widgets::ShownBox& box = boxes.shown()[0];
    EXPECT_EQ(box.text, questionFor(earlierRun().scores));
    EXPECT_EQ(box.title, QStringLiteral("提示"));
    EXPECT_EQ(box.icon, QMessageBox::Question);
    EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")}));
    EXPECT_EQ(box.owner, &form);

    // No name of the journal is on the board now: every team keeps its slot's score.
    EXPECT_EQ(form.scores().texts(), earlierRun().scores);
    for (int slot = 1; slot <= 10; ++slot)
        EXPECT_EQ(form.scoreLabel(slot)->text(), earlierRun().scores[size_t(slot - 1)]);
    EXPECT_EQ(form.nameLabel(1)->text(), boardtest::ansi("星火队"));
    // The undo changes ten labels but may cost only one pass. The count is taken after one settle
    // and compared after the next, so no other pass falls between.
    const int passes = form.recentrePassCount();
    form.scoring().undo();
    settle(form);
    EXPECT_EQ(form.scores().texts(), all("0")) << "the restore is one undo step";
    EXPECT_EQ(form.recentrePassCount(), passes + 1);
    form.scoring().redo();
    EXPECT_EQ(form.scores().texts(), earlierRun().scores);
    form.journal().flush();
    ASSERT_TRUE(journalOn(board));
    // The redo is written as well: the file holds the restored scores again, not the zeros the
    // undo left.
    EXPECT_EQ(journalOn(board)->scores, earlierRun().scores);
    EXPECT_EQ(journalOn(board)->names[0], boardtest::ansi("星火队")) << "the journal holds the names shown";
}

TEST(BoardJournal, NoRemovesTheJournalAndTheNextChangeWritesANewOne) {
    Board board;
    board.folder.writeBytes(kJournal, core::JournalBytes(earlierRun()));
    guitest::Boxes boxes(QStringLiteral("否"));
    BoardWindow form;
    boardtest::showWhole(form);
    ASSERT_TRUE(guitest::waitFor([&] { return !boxes.shown().empty(); }));
    EXPECT_EQ(boxes.texts(), QStringList{questionFor(earlierRun().scores)});
    EXPECT_EQ(form.scores().texts(), all("0"));
    form.journal().flush();
    // The file is gone rather than rewritten with zeros, as nothing has changed on the board since
    // the answer.
    EXPECT_FALSE(QFile::exists(board.folder.file(kJournal)));
    click(form, 3, kRight);
    form.journal().flush();
    core::ScoreTexts expected = all("0");
    // Slot 3 is index 2. One press adds 1 to the starting 0, and nothing of the refused journal
    // (27 for that slot) may come through.
    expected[2] = "1";
    ASSERT_TRUE(journalOn(board));
    EXPECT_EQ(journalOn(board)->scores, expected);
    EXPECT_EQ(boxes.shown().size(), 1u) << "asked once";
}

TEST(BoardJournal, NothingIsAskedWithoutAJournalOrWithOneEqualToTheStartOrUnreadable) {
    core::JournalRecord atStart = earlierRun();
    // Only the scores count for the question: with all of them at the start there is nothing to
    // restore, though the names differ from the board's.
    atStart.scores = all("0");
    const std::string good = core::JournalBytes(earlierRun());
    std::string newer = good;
    // Overwrites the first character after the header word, where the version stands, and leaves
    // the rest intact. Only the version can then be the ground for refusing the file.
    newer[std::string("scoreboard-journal ").size()] = '9';
    // An absent value writes no file at all, while an empty string writes a file of zero bytes.
    // The garbage is given its length, 11, which takes in the closing zero byte of the literal.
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
        // Answers Yes on purpose: a question asked by mistake would then also alter the scores,
        // and the check on the texts would fail along with the one on the boxes.
        guitest::Boxes boxes(QStringLiteral("是"));
        BoardWindow form;
        boardtest::showWhole(form);
        bool drawn = false;
        form.whenFirstFrameDrawn([&] { drawn = true; });
        // A question comes only after the first frame, so its absence proves nothing until that
        // frame is drawn and the events behind it have run.
        ASSERT_TRUE(guitest::waitFor([&] { return drawn; }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_EQ(form.scores().texts(), all("0"));
        form.journal().flush();
        if (c.bytes) { EXPECT_EQ(board.folder.readBytes(kJournal), *c.bytes) << "a run without changes writes none"; }
        // The first change overwrites whatever lay there, readable or not. Slot 8 goes from 0 to
        // -1.
        click(form, 8, kLeft);
        form.journal().flush();
        ASSERT_TRUE(journalOn(board)) << "replaced at the next change";
        EXPECT_EQ(journalOn(board)->scores[7], "-1");
    }
}

TEST(BoardJournal, EveryChangeIsWrittenAndANormalEndRemovesIt) {
    Board board;
    guitest::Boxes boxes(QStringLiteral("是"));
    BoardWindow form;
    boardtest::showWhole(form);
    form.journal().flush();
    // A start without changes leaves no file behind.
    EXPECT_FALSE(QFile::exists(board.folder.file(kJournal)));
    click(form, 1, kRight);
    click(form, 1, kRight);
    click(form, 6, kLeft);
    form.journal().flush();
    ASSERT_TRUE(journalOn(board));
    EXPECT_EQ(journalOn(board)->scores, form.scores().texts());
    form.scoring().undo();
    form.journal().flush();
    EXPECT_EQ(journalOn(board)->scores, form.scores().texts()) << "an undo is a change too";
    form.menu().resetScores();  // the reset, answered Yes
    form.journal().flush();
    EXPECT_EQ(journalOn(board)->scores, all("0"));
    // Puts a score on the board again, so that the close has a journal with something in it to
    // remove.
    click(form, 2, kRight);
    // The reset asked a question of its own. Without clearing it, the count after the close would
    // be 2.
    boxes.clear();
    form.close();
    EXPECT_EQ(boxes.shown().size(), 1u);
    // Looked for without a flush: once close() has returned, the file must already be gone.
    EXPECT_FALSE(QFile::exists(board.folder.file(kJournal)));
}

TEST(BoardJournal, ClosingAnsweredNoAndEndingOtherwiseKeepTheJournal) {
    Board board;
    {
        // No to the close question keeps the window open. The answer lives only in this block, so
        // that the next board below can be given Yes.
        guitest::Boxes boxes(QStringLiteral("否"));
        BoardWindow form;
        boardtest::showWhole(form);
        click(form, 4, kRight);
        form.close();
        EXPECT_EQ(boxes.shown().size(), 1u);
        form.journal().flush();
        ASSERT_TRUE(journalOn(board));
        EXPECT_EQ(journalOn(board)->scores[3], "1");
        // The board ends as the restart after a save ends it: no close at all.
    }
    // The window was destroyed without an accepted close, and that must not remove the file. The
    // next board's question depends on it.
    ASSERT_TRUE(journalOn(board));
    guitest::Boxes boxes(QStringLiteral("是"));
    BoardWindow next;
    boardtest::showWhole(next);
    ASSERT_TRUE(guitest::waitFor([&] { return !boxes.shown().empty(); }));
    core::ScoreTexts expected = all("0");
    expected[3] = "1";
    EXPECT_EQ(boxes.texts(), QStringList{questionFor(expected)});
    EXPECT_EQ(next.scoreLabel(4)->text(), "1");
}

// The steady clock of the board's wait for its folder, moved by the test.
struct FakeSteadyClock {
    // The hook is global and captures this object. Declare the clock before the boards that read
    // it, so that it outlives them, and let the destructor put the real clock back.
    FakeSteadyClock() { core::SetMonotonicClockForTesting([this] { return std::chrono::milliseconds(now); }); }
    ~FakeSteadyClock() { core::SetMonotonicClockForTesting({}); }
    // Milliseconds. Time stands still until a test adds to it.
    int64_t now = 1000;
};

TEST(BoardJournal, ABoardWaitingForItsFolderSaysSoAfterFiveSecondsAndTakesOverWhenItIsLetGo) {
    Board board;
    FakeSteadyClock clock;
    board.folder.writeBytes(kJournal, core::JournalBytes(earlierRun()));
    guitest::Boxes boxes(QStringLiteral("否"));
    // Held by pointer so that it can be destroyed in the middle of the test while the second board
    // lives on.
    auto first = std::make_unique<BoardWindow>();
    boardtest::showWhole(*first);
    ASSERT_TRUE(guitest::waitFor([&] { return boxes.shown().size() == 1; }));
    click(*first, 5, kRight);
    first->journal().flush();
    // Kept to compare byte by byte later: as long as the first board holds the folder, the file
    // must stay exactly like this.
    const std::string written = board.folder.readBytes(kJournal);
    boxes.clear();
    (void)widgets::TakeShownNotices();

    BoardWindow second;
    boardtest::showWhole(second);
    second.console().open();
    const QLabel* line = consoletest::control<QLabel>(*second.console().window(), "protectionLine");
    // Three separate states: not the writer, still trying to become it, and so no protection for
    // the scores yet.
    EXPECT_FALSE(second.journal().writes());
    EXPECT_TRUE(second.journal().waits());
    EXPECT_FALSE(second.journal().protectionOn());
    EXPECT_EQ(line->text(), QStringLiteral("得分保护：未开启"));
    click(second, 9, kRight);
    click(second, 9, kRight);
    EXPECT_EQ(second.scoreLabel(9)->text(), "2") << "the second board scores as usual";
    // Told once the five seconds are over, on the operator's window, and only once.
    clock.now += 4990;
    // The clock stood at 1000 when the second board was built. At 5990 it has waited 4990 ms,
    // still short of the limit.
    QCoreApplication::processEvents();
    const QLabel* notice = consoletest::control<QLabel>(*second.console().window(), "noticeLine");
    EXPECT_FALSE(notice->isVisible()) << "told before five seconds";
    // Now 6000, which is five seconds in full, and the notice is due.
    clock.now += 10;
    ASSERT_TRUE(guitest::waitFor([&] { return notice->isVisible(); }));
    EXPECT_EQ(notice->text(), kProtectionOff) << "on the console's line";
    EXPECT_TRUE(boxes.shown().empty()) << "no box to take the presses";
    const std::vector<widgets::ShownNotice> notices = widgets::TakeShownNotices();
    ASSERT_EQ(notices.size(), 1u) << "told once";
    EXPECT_EQ(notices[0].window, second.console().window()) << "nothing over the board while the console is open";
    EXPECT_TRUE(second.journal().waits()) << "it keeps trying";
    // Brings out any write the first board still had pending, so the comparison also covers it.
    first->journal().flush();
    EXPECT_EQ(board.folder.readBytes(kJournal), written) << "the second board wrote nothing";

    // Eight seconds in, the first board ends without a close, as a kill would end it: the
    // second takes the folder over, asks about the journal left, and writes its own.
    clock.now += 3000;
    first.reset();
    // No press or call sets this off: the second board finds the folder free by its own repeated
    // tries.
    ASSERT_TRUE(guitest::waitFor([&] { return second.journal().writes(); }));
    EXPECT_FALSE(second.journal().waits());
    ASSERT_TRUE(guitest::waitFor([&] { return boxes.shown().size() == 1; }));
    core::ScoreTexts firstScores = all("0");
    // Slot 5 is index 4. The first board refused the older journal, so its single press is all
    // that the file holds.
    firstScores[4] = "1";
    EXPECT_EQ(boxes.texts()[0], questionFor(firstScores)) << "a question stays a box";
    EXPECT_TRUE(second.journal().protectionOn());
    EXPECT_EQ(line->text(), QStringLiteral("得分保护：已开启"));
    second.journal().flush();
    ASSERT_TRUE(journalOn(board));
    // The two presses on slot 9 were made while the board could not write, yet they reach the disk
    // after the takeover. Slot 5 stays 0 because the first board's journal was answered No.
    EXPECT_EQ(journalOn(board)->scores[8], "2") << "the second board's own scores, written once it holds the folder";
    EXPECT_EQ(journalOn(board)->scores[4], "0");
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST(BoardJournal, AWriteThatFailsIsToldOnceAndTheNextChangeTriesAgain) {
    Board board;
    guitest::Boxes boxes;
    BoardWindow form;
    boardtest::showWhole(form);
    form.console().open();
    const QLabel* line = consoletest::control<QLabel>(*form.console().window(), "protectionLine");
    // Protection has to be on first, so that the change to 未开启 below can come only from the failed
    // write.
    ASSERT_TRUE(guitest::waitFor([&] { return line->text() == QStringLiteral("得分保护：已开启"); }));
    // The temporary file's place is taken, so every write fails.
    ASSERT_TRUE(QDir(board.folder.path()).mkpath("opt/scores.journal.tmp"));
    (void)widgets::TakeShownNotices();
    click(form, 2, kRight);
    const QLabel* notice = consoletest::control<QLabel>(*form.console().window(), "noticeLine");
    ASSERT_TRUE(guitest::waitFor([&] { return notice->isVisible(); }));
    EXPECT_EQ(notice->text(), kProtectionOff) << "on the console's line";
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(form.journal().protectionOn());
    EXPECT_EQ(line->text(), QStringLiteral("得分保护：未开启"));
    click(form, 2, kRight);
    // A second change and a second failure: the score still counts on the board, no journal
    // appears, and no further notice may follow.
    form.journal().flush();
    EXPECT_EQ(form.scoreLabel(2)->text(), "2");
    EXPECT_FALSE(QFile::exists(board.folder.file(kJournal)));
    ASSERT_TRUE(QDir(board.folder.file("opt/scores.journal.tmp")).removeRecursively());
    click(form, 2, kRight);
    form.journal().flush();
    ASSERT_TRUE(journalOn(board));
    // Each write holds the whole state, so the two presses whose writes failed are in it too: 1,
    // 2, then 3.
    EXPECT_EQ(journalOn(board)->scores[1], "3");
    ASSERT_TRUE(guitest::waitFor([&] { return form.journal().protectionOn(); }));
    EXPECT_EQ(line->text(), QStringLiteral("得分保护：已开启"));
    EXPECT_TRUE(boxes.shown().empty());
    // Counted since the notices were emptied before the first press: one for two failed writes,
    // and none for the recovery.
    EXPECT_EQ(widgets::TakeShownNotices().size(), 1u) << "told once per run";
}

// Only a regular file is read as a journal: a FIFO at its name would block a reader forever.
TEST(BoardJournal, AFifoOrAFolderAtTheJournalsNameIsNoJournal) {
    for (const char* what : {"fifo", "folder"}) {
        SCOPED_TRACE(what);
        Board board;
        const QString path = board.folder.file(kJournal);
        // Opening a FIFO for reading waits for a writer, and here none ever comes. If the board
        // opened it, the test would hang at the BoardWindow below.
        if (std::string(what) == "fifo") ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else ASSERT_TRUE(QDir().mkpath(path));
        guitest::Boxes boxes;
        BoardWindow form;
        boardtest::showWhole(form);
        EXPECT_TRUE(form.journal().writes());
        QCoreApplication::processEvents();
        EXPECT_TRUE(boxes.shown().empty());
        // A file cannot be renamed over a folder, so only the FIFO case goes on to a write.
        if (std::string(what) == "folder") continue;
        click(form, 1, kRight);
        form.journal().flush();
        ASSERT_TRUE(journalOn(board)) << "the FIFO is replaced by the first write";
        EXPECT_EQ(journalOn(board)->scores[0], "1");
    }
}

// The program's folder on a small tmpfs of its own, full or read-only; needs the right to
// mount (root). The pictures stay in the fixture's folder, the current one.
class OwnDisk {
public:
    // Mounts over a temporary folder, copies the settings in and makes it the program folder. If
    // the mount fails, the program folder stays as it was and why holds the reason, so check
    // mounted before using the disk.
    explicit OwnDisk(const Board& board) {
        path_ = dir_.path();
        if (mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
            why = std::strerror(errno);
            return;
        }
        // Set as soon as the mount exists, because the destructor unmounts only when it is true.
        mounted = true;
        QDir().mkpath(path_ + "/opt");
        for (const char* file : {"opt/opt.ini", "opt/dm.txt"}) QFile::copy(board.folder.file(file), path_ + "/" + file);
        core::SetProgramFolder(path_ + "/");
    }
    ~OwnDisk() {
        if (!mounted) return;
        // The Board fixture made its own folder the current one, so this points the program back
        // there. Declare the disk after the Board and before the window.
        core::SetProgramFolder(QDir::currentPath() + "/");
        // Runs before dir_ is destroyed, so the temporary folder is no longer a mount point when
        // it is removed. MNT_DETACH works even if a file on it is still open.
        umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    }
    void fill() const {
        QFile filler(path_ + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'f');
        // Stops at the first block that does not fit, at most 64 of them on 64k. The flush is
        // needed because write alone may only reach QFile's buffer and succeed on a full disk.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    bool makeReadOnly() const {
        // Changes the existing mount in place, so the settings copied earlier stay readable. It
        // must come after the constructor's copies, and on failure errno is left for the caller.
        return mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
    }
    // journalOn looks in the fixture's folder, so tests on this disk have to use this path.
    QString journal() const { return path_ + "/" + kJournal; }
    bool mounted = false;
    std::string why;

private:
    QTemporaryDir dir_;
    QString path_;
};

TEST(BoardJournal, AFullDiskOrAReadOnlyFolderIsToldAtTheStartAndEveryChangeTriesAgain) {
    for (const char* what : {"full disk", "read-only folder"}) {
        SCOPED_TRACE(what);
        Board board;
        OwnDisk disk(board);
        if (!disk.mounted) GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.why;
        if (std::string(what) == "full disk") disk.fill();
        else ASSERT_TRUE(disk.makeReadOnly()) << std::strerror(errno);
        guitest::PrivateDesktop desktop;
        guitest::Boxes boxes;
        (void)widgets::TakeShownNotices();
        BoardWindow form;
        boardtest::showWhole(form);
        // Holding the folder and being able to write in it are separate: writes() is true here
        // while protectionOn() is false further down.
        EXPECT_TRUE(form.journal().writes()) << "it holds its folder";
        // The change log cannot be written either, and says so too: both where they take no
        // press, over the board, the console being closed.
        std::vector<widgets::ShownNotice> notices;
        // Taking the notices empties the list, and the two may arrive in different rounds, so they
        // are gathered until both are there.
        ASSERT_TRUE(guitest::waitFor([&] {
            for (widgets::ShownNotice& n : widgets::TakeShownNotices()) notices.push_back(n);
            return notices.size() == 2;
        })) << "not told before any change";
        QStringList told;
        for (const widgets::ShownNotice& n : notices) {
            told << n.text;
            EXPECT_EQ(n.window, &form) << "over the board";
        }
        // Counted by text, since either notice may come first.
        EXPECT_EQ(told.count(kProtectionOff), 1);
        EXPECT_EQ(told.count(kLogOff), 1);
        EXPECT_TRUE(boxes.shown().empty()) << "no box to take the presses";
        // The notice takes no press, no key and no focus.
        QWidget* shown = form.findChild<QLabel*>(QStringLiteral("Notice"));
        ASSERT_TRUE(shown && shown->isVisible());
        EXPECT_TRUE(shown->testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_EQ(shown->focusPolicy(), Qt::NoFocus);
        EXPECT_FALSE(form.journal().protectionOn());
        EXPECT_FALSE(form.changeLog().writing());
        form.console().open();
        EXPECT_EQ(consoletest::control<QLabel>(*form.console().window(), "protectionLine")->text(), QStringLiteral("得分保护：未开启"));
        EXPECT_EQ(consoletest::control<QLabel>(*form.console().window(), "logLine")->text(), QStringLiteral("得分明细：未开启"));
        // Both notices share one label, one per line. The two lists are sorted because the order
        // is open.
        QStringList onConsole = consoletest::control<QLabel>(*form.console().window(), "noticeLine")->text().split(u'\n');
        onConsole.sort();
        QStringList both{kProtectionOff, kLogOff};
        both.sort();
        EXPECT_EQ(onConsole, both) << "and both on the console's line once open";
        click(form, 3, kRight);
        // Both writers are flushed so that their new failures have happened before the checks for
        // leftover files and repeated notices.
        form.journal().flush();
        form.changeLog().log().flush();
        EXPECT_EQ(form.scoreLabel(3)->text(), "1");
        EXPECT_FALSE(QFile::exists(disk.journal()));
        EXPECT_FALSE(QFile::exists(disk.journal() + ".probe"));
        QCoreApplication::processEvents();
        EXPECT_TRUE(widgets::TakeShownNotices().empty()) << "told once per run";
        EXPECT_TRUE(boxes.shown().empty());
        // 导出明细 writes the lines the board holds, the file being beyond reach.
        consoletest::control<QPushButton>(*form.console().window(), "exportLogButton")->click();
        EXPECT_EQ(boxes.texts().last(), QStringLiteral("得分明细已成功保存到电脑桌面。"));
        QFile exported(QDir(desktop.desktop()).filePath("2024-05-01 09时05分07秒得分明细.csv"));
        ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
        const auto lines = core::ReadChangeLog(exported.readAll().toStdString());
        // The single press on slot 3 is the whole log. It can only come from memory, as the log
        // file could not be written.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].slot, 3);
        EXPECT_EQ(lines[0].after, QStringLiteral("1"));
        form.console().close();
    }
}
