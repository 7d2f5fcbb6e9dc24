// The hand-over of a settings save on the real board: what the saving board hands over and
// how it waits, and the new board that takes the scores over.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QRandomGenerator>
#include <chrono>

#include "board/changelog.h"
#include "console_controls.h"
#include "board/console.h"
#include "board/countdown.h"
#include "board_common.h"
#include "core/handover.h"
#include "core/journal.h"
#include "core/remotesettings.h"
#include "core/system.h"
#include "remote/server.h"
#include "support/gui_support.h"

using boardtest::ansi;
using boardtest::Board;

namespace {

const QString kJournal = QStringLiteral("opt/scores.journal");
const QString kNotRestarted = QStringLiteral("设置已保存，但软件未能自动重启，请手动重新打开软件。");
constexpr int kRight = 180;

void click(BoardWindow& form, int slot, int x) { form.pressTile(slot, Qt::LeftButton, x); }

// Stands in for the new instance: keeps what it was handed and the channel's `done`.
struct FakeSuccessor {
    FakeSuccessor() {
        core::SetSuccessorStarterForTesting([this](const QString& program, std::string bytes, core::SuccessorDone d)
                                                -> std::unique_ptr<core::Successor> {
            ++started;
            this->program = program;
            handed = core::ReadHandOff(bytes);
            done = std::move(d);
            if (!starts) return nullptr;
            return std::make_unique<core::Successor>();
        });
        core::SetEndApplicationForTesting([this] { ++ended; });
    }
    ~FakeSuccessor() {
        core::SetSuccessorStarterForTesting({});
        core::SetEndApplicationForTesting({});
    }
    bool starts = true;
    int started = 0, ended = 0;
    QString program;
    std::optional<core::HandOff> handed;
    core::SuccessorDone done;
};

core::HandOff handOffOf(std::vector<const char*> names, std::vector<const char*> scores) {
    core::HandOff h;
    h.record.scores.fill("0");
    for (size_t i = 0; i < names.size(); ++i) h.record.names[i] = ansi(names[i]);
    for (size_t i = 0; i < scores.size(); ++i) h.record.scores[i] = scores[i];
    return h;
}

// The monotonic clock the countdown reads, moved by the test alone.
struct TestClock {
    TestClock() { core::SetMonotonicClockForTesting([this] { return now; }); }
    ~TestClock() { core::SetMonotonicClockForTesting({}); }
    std::chrono::nanoseconds now{std::chrono::seconds(5000)};
};

// The settings file with another starting score, as a save writes it.
void setStartingScore(Board& board, const std::string& from, const std::string& to) {
    std::string ini = board.folder.readBytes("opt/opt.ini");
    const std::string key = "chushifenzhi=";
    const size_t at = ini.find(key + from + "\r\n");
    ASSERT_NE(at, std::string::npos);
    ini.replace(at + key.size(), from.size(), to);
    board.folder.writeBytes("opt/opt.ini", ini);
}

}  // namespace

TEST(HandOver, TheSavingBoardHandsItsScoresAndPlacesOverAndEndsOnceTheNewOneHasDrawn) {
    Board board;
    guitest::Boxes boxes;
    FakeSuccessor successor;
    BoardWindow form;
    boardtest::showWhole(form);
    click(form, 2, kRight);
    click(form, 2, kRight);
    click(form, 7, 10);
    ASSERT_TRUE(form.restart().handOver());
    EXPECT_NE(form.windowTitle(), QStringLiteral("岚朔记分牌V1.1")) << "two windows of the board's caption";
    EXPECT_EQ(successor.program, core::ExecutablePath());
    ASSERT_TRUE(successor.handed);
    EXPECT_EQ(successor.handed->record.scores[1], "2");
    EXPECT_EQ(successor.handed->record.scores[6], "-1");
    EXPECT_EQ(successor.handed->record.names[0], ansi("星火队"));
    EXPECT_EQ(successor.handed->boardPlace, core::WindowPlace::Maximised);
    EXPECT_FALSE(successor.handed->consoleOpen);
    // The journal on disk is what was handed over: the new board finds its own there.
    EXPECT_EQ(core::ReadJournal(board.folder.readBytes(kJournal)), successor.handed->record);

    // Handed over, the board shows the same until it ends: no press, key, undo or reset.
    click(form, 2, kRight);
    form.scoring().undo();
    form.menu().resetScores();
    EXPECT_EQ(form.scores().texts(), successor.handed->record.scores);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(successor.ended, 0) << "ended before the new board was drawn";
    successor.done(true);
    ASSERT_TRUE(guitest::waitFor([&] { return successor.ended == 1; }));
}

TEST(HandOver, ANewInstanceThatEndsBeforeItsFirstFrameLeavesTheOldBoardWorking) {
    Board board;
    guitest::Boxes boxes;
    FakeSuccessor successor;
    BoardWindow form;
    boardtest::showWhole(form);
    click(form, 4, kRight);
    ASSERT_TRUE(form.restart().handOver());
    // Told from the channel's own thread.
    std::thread([&] { successor.done(false); }).join();
    ASSERT_TRUE(guitest::waitFor([&] { return !boxes.shown().empty(); }));
    EXPECT_EQ(boxes.texts(), QStringList{kNotRestarted});
    EXPECT_EQ(boxes.shown()[0].owner, &form);
    EXPECT_EQ(successor.ended, 0);
    EXPECT_FALSE(form.restart().handingOver());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("岚朔记分牌V1.1"));
    click(form, 4, kRight);
    EXPECT_EQ(form.scoreLabel(4)->text(), "2") << "the board scores again";
    form.journal().flush();
    EXPECT_EQ(core::ReadJournal(board.folder.readBytes(kJournal))->scores[3], "2");

    // A program that cannot be started at all: the board goes on at once.
    successor.starts = false;
    EXPECT_FALSE(form.restart().handOver());
    EXPECT_FALSE(form.restart().handingOver());
    click(form, 4, kRight);
    EXPECT_EQ(form.scoreLabel(4)->text(), "3");
}

TEST(HandOver, TheConsoleAndFullScreenAreHandedOver) {
    Board board;
    guitest::Boxes boxes;
    FakeSuccessor successor;
    BoardWindow form;
    boardtest::showWhole(form);
    form.fullScreen().enter();
    form.console().open();
    ASSERT_TRUE(form.restart().handOver());
    ASSERT_TRUE(successor.handed);
    EXPECT_TRUE(successor.handed->consoleOpen);
    EXPECT_EQ(successor.handed->boardPlace, core::WindowPlace::FullScreen);
    EXPECT_EQ(successor.handed->boardScreen, form.screen()->name());
    EXPECT_EQ(successor.handed->consoleScreen, form.console().window()->screen()->name());
    EXPECT_NE(form.console().window()->windowTitle(), QStringLiteral("岚朔记分牌 操作台")) << "two consoles of one caption";
    successor.done(false);
    ASSERT_TRUE(guitest::waitFor([&] { return !form.restart().handingOver(); }));
    EXPECT_EQ(form.console().window()->windowTitle(), QStringLiteral("岚朔记分牌 操作台"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("岚朔记分牌V1.1"));
}

TEST(CarriedBoard, ItsFirstFrameShowsTheScoresOfTheirTeamsWithNoQuestionAndItsHistoryStartsThere) {
    // The save lowered the count to three and moved the names: 蓝队, 绿队, 黄队.
    Board board(boardtest::workedSettings(), {"蓝队", "绿队", "黄队"});
    const core::HandOff handed = handOffOf({"红队", "蓝队", "绿队", "黄队"}, {"695", "10", "-5", "15"});
    // The saving board's journal, which it holds until it ends.
    board.folder.writeBytes(kJournal, core::JournalBytes(handed.record));
    guitest::Boxes boxes;
    BoardWindow form(handed);
    std::vector<std::string> atFirstFrame;
    form.whenFirstFrameDrawn([&] {
        for (int slot = 1; slot <= 4; ++slot) atFirstFrame.push_back(form.scoreLabel(slot)->text());
    });
    boardtest::showWhole(form);
    ASSERT_TRUE(guitest::waitFor([&] { return !atFirstFrame.empty(); }));
    EXPECT_EQ(atFirstFrame, (std::vector<std::string>{"10", "-5", "15", "0"}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.shown().empty()) << "asked about its own scores";
    form.scoring().undo();
    EXPECT_EQ(form.scoreLabel(1)->text(), "10") << "an undo back to the start before the save";
    // The journal is the new board's now: its names and the scores they took.
    form.journal().flush();
    const auto journal = core::ReadJournal(board.folder.readBytes(kJournal));
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->names[0], ansi("蓝队"));
    EXPECT_EQ(journal->scores[0], "10");
    EXPECT_EQ(journal->scores[3], "0");
    click(form, 1, kRight);
    form.scoring().undo();
    EXPECT_EQ(form.scoreLabel(1)->text(), "10");
}

TEST(CarriedBoard, AJournalOfAnotherRunIsStillAskedAbout) {
    Board board;
    const core::HandOff handed = handOffOf({"星火队", "雄鹰队"}, {"3", "4"});
    core::JournalRecord other = handed.record;
    other.scores[0] = "99";
    board.folder.writeBytes(kJournal, core::JournalBytes(other));
    guitest::Boxes boxes(QStringLiteral("否"));
    BoardWindow form(handed);
    boardtest::showWhole(form);
    ASSERT_TRUE(guitest::waitFor([&] { return !boxes.shown().empty(); }));
    EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("上次的比赛没有正常结束！")));
    EXPECT_EQ(form.scoreLabel(1)->text(), "3") << "No keeps the carried scores";
}

TEST(CarriedBoard, ItComesBackWithTheConsoleOpen) {
    Board board;
    core::HandOff handed = handOffOf({"星火队"}, {"3"});
    handed.consoleOpen = true;
    handed.boardPlace = core::WindowPlace::FullScreen;
    guitest::Boxes boxes;
    BoardWindow form(handed);
    form.restart().showAtStart();
    ASSERT_TRUE(guitest::waitFor([&] { return form.windowHandle() && form.windowHandle()->isExposed(); }));
    EXPECT_TRUE(form.console().isOpen());
    ASSERT_TRUE(form.console().window());
    EXPECT_TRUE(form.console().window()->isVisible());
    EXPECT_EQ(consoletest::row(*form.console().window(), 1).score->text(), "3");
}

TEST(HandOver, ACountdownAt18SecondsComesBackRunningOrPausedWithTheSameTimeLeft) {
    using namespace std::chrono;
    TestClock clock;
    Board board;
    guitest::Boxes boxes;
    FakeSuccessor successor;
    BoardWindow form;
    boardtest::showWhole(form);
    form.countdown().setSeconds(20);
    form.countdown().startOrPause();
    clock.now += seconds(2);
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        if (paused) form.countdown().startOrPause();
        ASSERT_TRUE(form.restart().handOver());
        ASSERT_TRUE(successor.handed);
        clock.now += milliseconds(350);  // the new instance comes up
        const nanoseconds left = form.countdown().state().remaining();
        // Running, the restart's time runs too; paused (after it), nothing runs.
        EXPECT_EQ(left, milliseconds(17'650));
        {
            BoardWindow next(*successor.handed);
            QString atFirstFrame;
            next.whenFirstFrameDrawn([&] { atFirstFrame = next.countdown().shownText(); });
            boardtest::showWhole(next);
            ASSERT_TRUE(guitest::waitFor([&] { return !atFirstFrame.isEmpty(); }));
            EXPECT_EQ(atFirstFrame, QStringLiteral("00:18"));
            EXPECT_EQ(next.countdown().state().state(),
                      paused ? core::Countdown::State::Paused : core::Countdown::State::Running);
            EXPECT_EQ(next.countdown().state().remaining(), left) << "to the nanosecond of the same clock";
            EXPECT_EQ(next.countdown().state().seconds(), 20);
            next.console().open();
            EXPECT_EQ(consoletest::control<QComboBox>(*next.console().window(), "countdownSeconds")->currentText(), QStringLiteral("20"));
            next.countdown().reset();
            EXPECT_EQ(next.countdown().state().remaining(), seconds(20));
        }
        // The new instance did not come up: the old board goes on with its countdown.
        successor.done(false);
        ASSERT_TRUE(guitest::waitFor([&] { return !form.restart().handingOver(); }));
    }
}

TEST(HandOver, ThePhonePageComesBackBeforeTheFirstFrameOnTheSamePortWithTheSamePin) {
    Board board;
    const int port = int(QRandomGenerator::global()->bounded(20000, 32000));
    // No PIN in the settings: a random one at every start, which the save must keep all the same.
    board.folder.writeBytes("opt/remote.ini", core::FormatRemoteSettings({port, "", false}));
    guitest::Boxes boxes;
    FakeSuccessor successor;
    BoardWindow form;
    boardtest::showWhole(form);
    remote::Server& server = form.remoteServer();
    ASSERT_TRUE(server.start(core::LoadRemoteSettings()));
    const int listening = server.port();
    const std::string pin = server.pin();
    ASSERT_TRUE(form.restart().handOver());
    ASSERT_TRUE(successor.handed);
    EXPECT_TRUE(successor.handed->remoteRunning);
    EXPECT_EQ(successor.handed->remotePort, listening);
    EXPECT_EQ(successor.handed->remotePin, pin);
    EXPECT_FALSE(server.running()) << "the port is let go for the new board";
    {
        BoardWindow next(*successor.handed);
        // Before it is even shown.
        ASSERT_TRUE(next.remoteServer().running());
        EXPECT_EQ(next.remoteServer().port(), listening);
        EXPECT_EQ(next.remoteServer().pin(), pin);
    }
    // The new instance did not come up: the old board takes its server back as it was.
    successor.done(false);
    ASSERT_TRUE(guitest::waitFor([&] { return !form.restart().handingOver(); }));
    ASSERT_TRUE(server.running());
    EXPECT_EQ(server.port(), listening);
    EXPECT_EQ(server.pin(), pin);
    // Without the server running nothing of it is handed over, and the settings decide.
    server.stop();
    ASSERT_TRUE(form.restart().handOver());
    EXPECT_FALSE(successor.handed->remoteRunning);
    BoardWindow next(*successor.handed);
    EXPECT_FALSE(next.remoteServer().running());
}

TEST(CarriedBoard, ANewStartingScoreGoesToEveryTeamNothingChangedAndTheLogSaysSo) {
    Board board;
    guitest::Boxes boxes;
    FakeSuccessor successor;
    {
        BoardWindow form;
        boardtest::showWhole(form);
        click(form, 2, kRight);
        click(form, 3, kRight);
        click(form, 3, 10);  // back to the start, changed all the same
        click(form, 5, kRight);
        form.scoring().undo();  // so is an undo
        ASSERT_TRUE(form.restart().handOver());
    }
    ASSERT_TRUE(successor.handed);
    EXPECT_EQ(successor.handed->changedSinceStart, std::bitset<core::kSlotCount>("0000010110"));
    setStartingScore(board, "0", "100");
    BoardWindow next(*successor.handed);
    boardtest::showWhole(next);
    const std::vector<std::string> expected{"100", "1", "0", "100", "0", "100", "100", "100", "100", "100"};
    for (int slot = 1; slot <= core::kSlotCount; ++slot)
        EXPECT_EQ(next.scores().text(slot), expected[size_t(slot - 1)]) << "slot " << slot;
    EXPECT_EQ(next.scoreLabel(1)->text(), "100");
    EXPECT_TRUE(boxes.shown().empty());
    // One line 初始化 for each slot the new start changed, none for the others.
    std::vector<int> reset;
    for (const core::ChangeLogEntry& e : next.changeLog().recent()) {
        // The old board's presses are in the log the save handed over.
        EXPECT_NE(e.source, core::ChangeSource::Restore) << "slot " << e.slot;
        if (e.source != core::ChangeSource::Reset) continue;
        EXPECT_EQ(e.before, QStringLiteral("0"));
        EXPECT_EQ(e.after, QStringLiteral("100"));
        reset.push_back(e.slot);
    }
    std::sort(reset.begin(), reset.end());
    EXPECT_EQ(reset, (std::vector<int>{1, 4, 6, 7, 8, 9, 10}));
    // The next save carries the same slots as changed.
    EXPECT_EQ(next.scores().changedSinceStart(), std::bitset<core::kSlotCount>("0000010110"));
    click(next, 1, kRight);
    EXPECT_TRUE(next.scores().changedSinceStart().test(0));
}
