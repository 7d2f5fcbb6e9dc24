// The contest's tools on the real board and console: the countdown, the ranking and the log
// of every change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <chrono>

#include "board/changelog.h"
#include "board/console.h"
#include "console_controls.h"
#include "board/countdown.h"
#include "board/ranking.h"
#include "board_common.h"
#include "core/changelog.h"
#include "core/handover.h"
#include "core/system.h"
#include "widgets/colour.h"

using namespace std::chrono;
using boardtest::Board;

namespace {

// Columns within a tile, counted in pixels from its left edge. A press at kRight raises the score;
// the one press at kLeft in these tests lands on a score that is no number and must leave it
// alone.
constexpr int kLeft = 10, kRight = 180;

// The monotonic clock, moved by the test.
struct TestClock {
    // The installed lambda holds this object's address and reads now at each call, so a TestClock
    // must stay where it was built for as long as the hook is in place.
    TestClock() {
        core::SetMonotonicClockForTesting([this] { return now; });
    }
    // An empty function takes the lambda's place before now is gone; otherwise a later reading of
    // the clock would go through a dangling pointer.
    ~TestClock() { core::SetMonotonicClockForTesting({}); }
    // Tests only add to this value, so the clock never runs backwards. It stands still between
    // additions, so the real time spent in waitFor takes nothing off a countdown.
    nanoseconds now{seconds(5000)};
};

// The press goes to the widget that holds the keyboard focus, and to the board only when there is
// none. The same call therefore tests the board's keys from the console too, once the console has
// the focus.
void key(BoardWindow& form, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, k, modifiers);
}

// Index 0 is slot 1, so the named teams are in slots 1, 2, 3, 6, 7 and 8, and slots 4, 5, 9 and 10
// are empty. The slot lists and expected places in the ranking tests depend on exactly this
// pattern.
std::vector<const char*> sixTeams() { return {"甲", "乙", "丙", "", "", "丁", "戊", "己", "", ""}; }

// The order of the members matters: the clock hook and the settings are in place before the window
// is built, and as members are destroyed in reverse, the window goes first, while both still
// exist.
class ContestTools : public ::testing::Test {
protected:
    // Qt gives the keyboard focus to a widget of the active window, so the keys sent by key() need
    // the activation to have come. If it does not, the ASSERT fails here and the test body is not
    // run.
    void SetUp() override {
        boardtest::showWhole(form);
        form.activateWindow();
        ASSERT_TRUE(guitest::waitFor([&] { return QApplication::activeWindow() == &form; }));
    }
    BoardCountdown& countdown() { return form.countdown(); }
    // Text and colour must both match in the same poll, so a display that reaches the right digits
    // in the wrong colour runs into the timeout and gives false.
    bool shows(const char* text, bool red) {
        return guitest::waitFor([&] { return countdown().shownText() == text && countdown().shownInRed() == red; });
    }
    TestClock clock;
    Board board{boardtest::workedSettings(), sixTeams()};
    BoardWindow form;
};

}  // namespace

TEST_F(ContestTools, CountdownByKeysAtTheTopRightInTheTitlesColour) {
    EXPECT_FALSE(countdown().display()->isVisible()) << "hidden until started";
    // With nothing set beforehand, T starts from 30 seconds; the amounts added to the clock below
    // are all taken off that.
    key(form, Qt::Key_T);
    ASSERT_TRUE(shows("00:30", false));
    QWidget* display = countdown().display();
    EXPECT_TRUE(display->isVisible());
    // The tolerance is half of the target: on a board 1000 high the display may be 50 to 150 high.
    EXPECT_NEAR(display->height(), form.height() / 10.0, form.height() / 20.0) << "digits a tenth of the height";
    EXPECT_LE(display->geometry().right(), form.width());
    EXPECT_GT(display->geometry().left(), form.width() / 2) << "at the right";
    EXPECT_LT(display->geometry().top(), form.height() / 10) << "at the top";
    const QImage drawn = display->grab().toImage();
    const QColor title = widgets::drawnColourOf(form.titleLabel()->fontColor());
    // Looks for one pixel of exactly this colour. Glyph edges blended by smoothing do not match,
    // but the solid inside of a stroke does, so one hit is enough.
    const auto hasColour = [&](const QImage& image, QColor colour) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour) return true;
        return false;
    };
    EXPECT_TRUE(hasColour(drawn, title)) << "drawn in the title's colour";

    // 30 - 10.5 leaves 19.5 s, shown as 00:20: the half second begun counts as a whole one.
    clock.now += milliseconds(10'500);
    EXPECT_TRUE(shows("00:20", false));
    // Kept as the measure for the paused display: whatever is wider than this is the added word,
    // and the rightmost runningWidth columns are the digits.
    const int runningWidth = display->width();
    EXPECT_FALSE(countdown().shownPaused());
    key(form, Qt::Key_T);  // pause
    EXPECT_EQ(countdown().state().state(), core::Countdown::State::Paused);
    ASSERT_TRUE(countdown().shownPaused());
    EXPECT_EQ(countdown().shownText(), "00:20");
    EXPECT_GT(display->width(), runningWidth) << "暂停 beside the digits";
    {
        const QImage paused = display->grab().toImage();
        // The left strip, as wide as the display has grown, must hold the title's colour, and the
        // rest must not. Looking at the whole image would not tell a bright word from bright
        // digits.
        EXPECT_TRUE(hasColour(paused.copy(0, 0, display->width() - runningWidth, paused.height()), title))
            << "暂停 in the title's colour";
        EXPECT_FALSE(hasColour(paused.copy(display->width() - runningWidth, 0, runningWidth, paused.height()), title))
            << "the digits dimmed";
    }
    // A minute is more than the 19.5 s left, so a countdown that ran on during the pause would
    // stand at 00:00 after the resume instead of 00:20.
    clock.now += seconds(60);
    key(form, Qt::Key_T);  // resume
    EXPECT_TRUE(shows("00:20", false)) << "a pause takes nothing off";
    EXPECT_FALSE(countdown().shownPaused());
    EXPECT_EQ(display->width(), runningWidth);
    EXPECT_TRUE(hasColour(display->grab().toImage(), title)) << "the digits bright again";
    // 19.5 - 15 leaves 4.5 s, shown as 00:05, which is already within the red range.
    clock.now += milliseconds(15'000);
    EXPECT_TRUE(shows("00:05", true)) << "the last 5 s in red";
    EXPECT_TRUE(hasColour(display->grab().toImage(), QColor(Qt::red)));
    // Goes 1.5 s past the end; the display has to stop at zero rather than go below it or vanish.
    clock.now += seconds(6);
    EXPECT_TRUE(shows("00:00", true)) << "at 0: 00:00 in red";
    // T at zero must not start a new round: a restart from 30 would show 00:24 after the 6 s added
    // next.
    key(form, Qt::Key_T);
    clock.now += seconds(6);
    EXPECT_TRUE(shows("00:00", true)) << "until reset";
    key(form, Qt::Key_T, Qt::ShiftModifier);
    EXPECT_TRUE(guitest::waitFor([&] { return !countdown().display()->isVisible(); })) << "reset hides it";
    // The reset restores the full time as well as hiding the display, so the next T would begin at
    // 30 again.
    EXPECT_EQ(countdown().state().remaining(), seconds(30));
}

TEST_F(ContestTools, CountdownFromTheConsole) {
    form.console().open();
    OperatorConsole* console = form.console().window();
    ASSERT_NE(console, nullptr);
    // This local name hides std::chrono::seconds for the rest of the test, which is why the clock
    // is moved with the qualified name further down.
    QComboBox* seconds = consoletest::control<QComboBox>(*console, "countdownSeconds");
    QStringList items;
    for (int i = 0; i < seconds->count(); ++i) items << seconds->itemText(i);
    EXPECT_EQ(items, (QStringList{"10", "20", "30", "60", "90", "120"}));
    EXPECT_EQ(seconds->currentText(), "30");
    EXPECT_TRUE(seconds->isEditable());
    // Index 0 is the item "10". Choosing it has to set the countdown without Enter, since the
    // start button is pressed straight after.
    seconds->setCurrentIndex(0);
    EXPECT_EQ(consoletest::control<QPushButton>(*console, "countdownStartButton")->text(), "开始");
    consoletest::control<QPushButton>(*console, "countdownStartButton")->click();
    EXPECT_TRUE(shows("00:10", false));
    // One button both starts and pauses, and its text names what the next press does: 暂停 while
    // running, 开始 when idle or paused.
    EXPECT_EQ(consoletest::control<QPushButton>(*console, "countdownStartButton")->text(), "暂停");
    clock.now += std::chrono::seconds(3);
    EXPECT_TRUE(shows("00:07", false));
    consoletest::control<QPushButton>(*console, "countdownStartButton")->click();
    EXPECT_EQ(consoletest::control<QPushButton>(*console, "countdownStartButton")->text(), "开始");
    EXPECT_EQ(countdown().state().state(), core::Countdown::State::Paused);
    consoletest::control<QPushButton>(*console, "countdownResetButton")->click();
    EXPECT_FALSE(countdown().display()->isVisible());
    // Typed seconds; the keys typed go into the field, not to the board's key table.
    console->activateWindow();
    // A field can take the keyboard focus only once its window is active, so the two waits must
    // come in this order.
    ASSERT_TRUE(guitest::waitFor([&] { return QApplication::activeWindow() == console; }));
    seconds->setFocus();
    ASSERT_TRUE(guitest::waitFor([&] { return seconds->hasFocus(); }));
    // With the old "30" selected, the first key replaces it instead of being added to it.
    seconds->lineEdit()->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), "1");
    // Completion within the line would turn "1" into one of the listed items, and the following
    // keys would then edit a number nobody typed.
    EXPECT_EQ(seconds->currentText(), "1") << "no completion to 10 or 120";
    QTest::keyClicks(QApplication::focusWidget(), "5");
    // The edits build 41 in steps: "15", then a 4 put in front gives "415", then Backspace at the
    // end leaves "41". Home, End and Backspace thus have to reach the field and not the board.
    seconds->lineEdit()->home(false);
    QTest::keyClicks(QApplication::focusWidget(), "4");
    seconds->lineEdit()->end(false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    // Slot 0 stands for no selection. On the board a digit key selects a team, so a digit leaking
    // through would show here as a slot number.
    EXPECT_EQ(form.selection().slot(), 0) << "a digit typed selects no team";
    EXPECT_EQ(seconds->currentText(), "41");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Unless the field lets go of the focus, the T sent next would be typed into it instead of
    // starting the countdown.
    EXPECT_FALSE(seconds->hasFocus()) << "Enter gives the keys back";
    EXPECT_EQ(countdown().state().seconds(), 41);
    // The board's keys work in the console too.
    key(form, Qt::Key_T);
    EXPECT_TRUE(shows("00:41", false));
    key(form, Qt::Key_T, Qt::ShiftModifier);
    EXPECT_TRUE(guitest::waitFor([&] { return !countdown().display()->isVisible(); }));
    form.console().close();
}

// Typed seconds outside 1 to 5999, or no number, are refused when the typing ends (Enter, or
// 开始 pressed with the field still in hand): the field goes back to the seconds that run.
TEST_F(ContestTools, CountdownSecondsAreOneTo5999) {
    form.console().open();
    OperatorConsole* console = form.console().window();
    QComboBox* seconds = consoletest::control<QComboBox>(*console, "countdownSeconds");
    console->activateWindow();
    ASSERT_TRUE(guitest::waitFor([&] { return QApplication::activeWindow() == console; }));
    const QString refusal = QStringLiteral("倒计时须为 1 到 5999 秒。");
    // Backspace removes the selected text before typing, so an empty argument leaves a truly empty
    // field. The typing is left open: the caller ends it with Enter or with the start button.
    auto type = [&](const char* text) {
        seconds->setFocus();
        EXPECT_TRUE(guitest::waitFor([&] { return seconds->hasFocus(); }));
        seconds->lineEdit()->selectAll();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClicks(QApplication::focusWidget(), text);
        EXPECT_EQ(seconds->currentText(), QString::fromUtf8(text)) << "typed as it is";
    };
    // Sets a valid value other than the initial 30, so that going back to "45" proves a return to
    // the running value and not to the default.
    type("45");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(countdown().state().seconds(), 45);
    // Covers both sides of the range (0 and -5 below, 6000, 9999 and 99999 above), then text that
    // is no whole number, and the empty field.
    for (const char* bad : {"0", "99999", "6000", "9999", "-5", "abc", "1.5", ""}) {
        // A fresh collector in each round keeps the messages apart. The comparison with a list of
        // one text also fails if the same bad input is reported twice.
        guitest::Boxes boxes;
        type(bad);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(boxes.texts(), QStringList{refusal}) << '"' << bad << '"';
        EXPECT_EQ(seconds->currentText(), "45") << "the field shows the seconds that run, after " << bad;
        EXPECT_EQ(countdown().state().seconds(), 45);
    }
    {
        guitest::Boxes boxes;
        // The largest value allowed: 5999 = 99 * 60 + 59, the last one that fits two digits of
        // minutes and two of seconds.
        type("5999");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(boxes.texts().isEmpty());
        EXPECT_EQ(countdown().state().seconds(), 5999);
        type("0");
        // click() called from code does not move the keyboard focus, so the 0 is still being typed
        // when the button acts. The button has to settle the typing first, and a refusal must stop
        // the start too.
        consoletest::control<QPushButton>(*console, "countdownStartButton")->click();
        EXPECT_EQ(boxes.texts(), QStringList{refusal}) << "开始 with 0 in the field";
        EXPECT_EQ(countdown().state().state(), core::Countdown::State::Idle) << "nothing started";
        EXPECT_EQ(seconds->currentText(), "5999");
        // The same button again, now with the restored 5999 in the field: the refusal must not
        // leave it blocked.
        consoletest::control<QPushButton>(*console, "countdownStartButton")->click();
        EXPECT_TRUE(shows("99:59", false)) << "the seconds shown are the seconds run";
    }
    consoletest::control<QPushButton>(*console, "countdownResetButton")->click();
    form.console().close();
}

namespace {

// Gives one text for each slot, slot 1 at index 0, with "-" where there is no badge or a hidden
// one. The pointer is tested first, so a slot without a badge is not dereferenced.
QStringList badges(BoardWindow& form) {
    QStringList out;
    for (int slot = 1; slot <= core::kSlotCount; ++slot)
        out << (form.ranking().badge(slot) && form.ranking().badge(slot)->isVisible() ? form.ranking().badge(slot)->text()
                                                                                     : QString("-"));
    return out;
}

// Waits until a change's sort has come, after the presses stopped, and its movement is over.
bool sorted(BoardWindow& form) {
    return guitest::waitFor([&] { return !form.ranking().resortPending() && !form.ranking().moving(); },
                            BoardRanking::kHoldMs + 3000);
}

// Lets the given time pass with the events handled, as between an operator's presses.
void pause(int ms) {
    QElapsedTimer passed;
    passed.start();
    (void)guitest::waitFor([&] { return passed.elapsed() >= ms; }, ms + 1000);
}

// Where each shown slot's tile stands, as the slot whose place it is.
std::map<int, int> placesTaken(BoardWindow& form, const std::array<QPoint, 11>& home) {
    std::map<int, int> taken;
    for (int slot = 1; slot <= core::kSlotCount; ++slot) {
        if (!form.isSlotShown(slot)) continue;
        for (int place = 1; place <= core::kSlotCount; ++place)
            if (form.tile(slot)->pos() == home[size_t(place)]) taken[slot] = place;
    }
    return taken;
}

}  // namespace

TEST_F(ContestTools, RankingMovesTilesWithTheirLabelsAndAPressScoresTheTeamShown) {
    std::array<QPoint, 11> home{};
    std::array<QPoint, 11> nameHome{}, scoreHome{};
    for (int slot = 1; slot <= 10; ++slot) {
        // Taken before the ranking is switched on, as afterwards pos() tells where a tile was
        // moved to. The label positions are kept relative to their tile, so they can be compared
        // wherever the tile ends up.
        home[size_t(slot)] = form.tile(slot)->pos();
        nameHome[size_t(slot)] = form.nameLabel(slot)->pos() - home[size_t(slot)];
        scoreHome[size_t(slot)] = form.scoreLabel(slot)->pos() - home[size_t(slot)];
    }
    // Shown: 1 2 3 6 7 8.
    boardtest::setScore(form, 1, "5");
    boardtest::setScore(form, 2, "9");
    boardtest::setScore(form, 3, "5");
    boardtest::setScore(form, 6, "abc");
    boardtest::setScore(form, 7, "12");
    boardtest::setScore(form, 8, "1");
    key(form, Qt::Key_R);
    ASSERT_TRUE(form.ranking().shown());
    EXPECT_TRUE(form.ranking().moving()) << "the tiles move";
    ASSERT_TRUE(guitest::waitFor([&] { return !form.ranking().moving(); }));
    // 7:12, 2:9, 1:5, 3:5, 8:1, 6:abc into the places of slots 1 2 3 6 7 8.
    const std::map<int, int> expected = {{7, 1}, {2, 2}, {1, 3}, {3, 6}, {8, 7}, {6, 8}};
    EXPECT_EQ(placesTaken(form, home), expected);
    // Equal scores share a rank and the next rank is skipped: 12 is 1st, 9 is 2nd, both 5s are
    // 3rd, 1 is 5th. "abc" is no number and comes last, as 6th. The list runs by slot, not by
    // place.
    EXPECT_EQ(badges(form), (QStringList{"3", "2", "3", "-", "-", "6", "1", "5", "-", "-"}));
    // The names are centred again in a step of its own that may still be due when the tiles have
    // stopped, so their x positions are measured only after it.
    ASSERT_TRUE(guitest::waitFor([&] { return !form.recentrePending(); }));
    for (int slot : {1, 2, 3, 6, 7, 8}) {
        const QPoint at = form.tile(slot)->pos();
        // Only y is compared with the starting offset; the name's x is checked through its middle,
        // with 2 pixels allowed for halving whole numbers.
        EXPECT_EQ(form.nameLabel(slot)->y() - at.y(), nameHome[size_t(slot)].y()) << "name moves with tile " << slot;
        EXPECT_EQ(form.scoreLabel(slot)->y() - at.y(), scoreHome[size_t(slot)].y()) << "score moves with tile " << slot;
        const int nameMid = form.nameLabel(slot)->x() + form.nameLabel(slot)->width() / 2;
        EXPECT_NEAR(nameMid, at.x() + form.tile(slot)->width() / 2, 2) << "name centred over tile " << slot;
        const QRect badge = form.ranking().badge(slot)->geometry();
        EXPECT_EQ(badge.bottomLeft(), form.tile(slot)->geometry().bottomLeft() +
                                          QPoint(BoardRanking::kBadgeInset, -BoardRanking::kBadgeInset))
            << "badge at the tile's bottom left";
        EXPECT_FALSE(badge.intersects(form.nameLabel(slot)->geometry())) << "badge clear of name " << slot;
        EXPECT_FALSE(badge.intersects(form.scoreLabel(slot)->geometry())) << "badge clear of score " << slot;
    }
    // A press on the tile in place 1 scores team 7, the one shown there; the order follows.
    boardtest::click(form, 7, kRight);
    EXPECT_EQ(form.scores().text(7), "13");
    boardtest::click(form, 8, kRight);  // 8 in place 7 goes to 2
    boardtest::click(form, 8, kRight);
    boardtest::click(form, 8, kRight);
    boardtest::click(form, 8, kRight);
    EXPECT_EQ(form.scores().text(8), "5");
    ASSERT_TRUE(sorted(form));
    // Slot 8 went from 1 to 5 and now ties with slots 1 and 3. Ties are ordered by slot, so 8
    // stays behind both and no place changes; only its badge goes from 5 to 3, while slot 6 keeps
    // 6.
    const std::map<int, int> after = {{7, 1}, {2, 2}, {1, 3}, {3, 6}, {8, 7}, {6, 8}};
    EXPECT_EQ(placesTaken(form, home), after) << "ties with 1 and 3 keep slot order behind them";
    EXPECT_EQ(badges(form), (QStringList{"3", "2", "3", "-", "-", "6", "1", "3", "-", "-"}));
    boardtest::click(form, 8, kRight);  // 6 now: above 1 and 3
    ASSERT_TRUE(sorted(form));
    // With 6 points slot 8 takes the third place, and slots 1 and 3 each move down by one, into
    // the places of slots 6 and 7.
    const std::map<int, int> resorted = {{7, 1}, {2, 2}, {8, 3}, {1, 6}, {3, 7}, {6, 8}};
    EXPECT_EQ(placesTaken(form, home), resorted) << "a change re-sorts";
    boardtest::click(form, 6, kLeft);  // not a number: nothing changes
    EXPECT_EQ(form.scores().text(6), "abc");

    key(form, Qt::Key_R);
    EXPECT_FALSE(form.ranking().shown());
    ASSERT_TRUE(guitest::waitFor([&] { return !form.ranking().moving(); }));
    for (int slot = 1; slot <= 10; ++slot) EXPECT_EQ(form.tile(slot)->pos(), home[size_t(slot)]) << "back home " << slot;
    EXPECT_EQ(badges(form), (QStringList{"-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}));
}

// Three presses 0.4 s apart on the last place: each scores the team shown there, and the
// tiles hold still until no press came for 1.5 s; then they sort.
TEST_F(ContestTools, RankingHoldsStillUnderPresses) {
    std::array<QPoint, 11> home{};
    for (int slot = 1; slot <= 10; ++slot) home[size_t(slot)] = form.tile(slot)->pos();
    // Shown: 1 2 3 6 7 8; slot 8 last with 0.
    for (int slot : {1, 2, 3, 6, 7}) boardtest::setScore(form, slot, "2");
    boardtest::setScore(form, 8, "0");
    key(form, Qt::Key_R);
    ASSERT_TRUE(sorted(form));
    const std::map<int, int> before = placesTaken(form, home);
    ASSERT_EQ(before.at(8), 8) << "slot 8 in the last place";
    // A fixed point in the window, worked out once before the presses. The clicks go to the window
    // at this point, so they hit whatever tile is there, as a real pointer held still would.
    const QPoint lastPlace = form.tile(8)->mapTo(&form, QPoint(kRight, form.tile(8)->height() - 4));
    QElapsedTimer sincePress;
    for (int press = 1; press <= 3; ++press) {
        if (press > 1) pause(400);
        ASSERT_EQ(form.childAt(lastPlace), form.tile(8)) << "press " << press << ": the tile under the pointer";
        sincePress.start();  // before the press, which starts the hold
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, lastPlace);
        // Press n brings the score to n, so a press that was lost, doubled or given to another
        // team shows at once.
        EXPECT_EQ(form.scores().text(8), std::to_string(press)) << "press " << press << " scores the team shown";
        EXPECT_FALSE(form.ranking().moving()) << "press " << press;
        EXPECT_EQ(placesTaken(form, home), before) << "press " << press << ": the tiles hold still";
    }
    for (int slot : {1, 2, 3, 6, 7}) EXPECT_EQ(form.scores().text(slot), "2") << "no other team scored";
    // Waits for the start of the movement, not its end, because the time checked next is that from
    // the last press to the first move. sincePress was restarted at each press, so it counts from
    // the third.
    ASSERT_TRUE(guitest::waitFor([&] { return form.ranking().moving(); }, BoardRanking::kHoldMs + 3000));
    EXPECT_GE(sincePress.elapsed(), BoardRanking::kHoldMs) << "sorted only after 1.5 s without presses";
    ASSERT_TRUE(sorted(form));
    EXPECT_EQ(placesTaken(form, home).at(8), 1) << "then slot 8 leads";
    // A press at the midline changes nothing, but it holds a pending sort back too.
    QElapsedTimer held;
    held.start();
    // Slot 1 goes from 2 to 3 and ties with slot 8; slot order puts 1 ahead, so a sort that really
    // moves tiles is now pending. Without such a change the wait for moving() below would time
    // out.
    boardtest::click(form, 1, kRight);
    pause(1000);
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                      form.tile(2)->mapTo(&form, QPoint(form.tile(1)->width() / 2, form.tile(2)->height() - 4)));
    ASSERT_TRUE(guitest::waitFor([&] { return form.ranking().moving(); }, BoardRanking::kHoldMs + 3000));
    // The second press came at least 1000 ms after the first and must begin the hold anew. Had it
    // been ignored, the tiles would have started about 1000 ms earlier.
    EXPECT_GE(held.elapsed(), 1000 + BoardRanking::kHoldMs);
    ASSERT_TRUE(sorted(form));
}

// Names as wide as their tiles: the badges sit clear of every name and score.
TEST(RankingBadges, ClearOfNamesAsWideAsTheTile) {
    TestClock clock;
    Board board{boardtest::workedSettings(), {"星火燎原代表队", "雄鹰展翅代表队", "甲", "", "", "", "", "", "", ""}};
    BoardWindow form;
    boardtest::showWhole(form);
    boardtest::setScore(form, 2, "7");
    // Switched on directly instead of by key, so this test does not need the window to be active.
    form.ranking().setShown(true);
    ASSERT_TRUE(guitest::waitFor([&] { return !form.ranking().moving() && !form.recentrePending(); }));
    for (int slot : {1, 2, 3}) {
        const QRect badge = form.ranking().badge(slot)->geometry();
        ASSERT_TRUE(form.ranking().badge(slot)->isVisible());
        if (slot != 3) {
            // Makes sure the two long names really spread over at least three quarters of their
            // tile; with narrow names the checks for overlap would prove little. Slot 3 has a
            // short name and is left out of this check.
            EXPECT_GE(form.nameLabel(slot)->width(), form.tile(slot)->width() * 3 / 4) << "a wide name " << slot;
        }
        EXPECT_FALSE(badge.intersects(form.nameLabel(slot)->geometry())) << "badge clear of name " << slot;
        EXPECT_FALSE(badge.intersects(form.scoreLabel(slot)->geometry())) << "badge clear of score " << slot;
    }
}

TEST_F(ContestTools, RankingFromTheConsoleTakesSixTenthsOfASecond) {
    // Puts the last shown slot in the lead, so the tiles have a way to go and the length of the
    // movement can be measured.
    boardtest::setScore(form, 8, "50");
    form.console().open();
    QPushButton* button = consoletest::control<QPushButton>(*form.console().window(), "rankingButton");
    EXPECT_EQ(button->text(), "排名");
    QElapsedTimer moving;
    // Started before the click, so the time measured includes the whole movement and cannot come
    // out shorter than it.
    moving.start();
    button->click();
    EXPECT_TRUE(form.ranking().shown());
    EXPECT_TRUE(button->isChecked());
    ASSERT_TRUE(guitest::waitFor([&] { return !form.ranking().moving(); }));
    EXPECT_GE(moving.elapsed(), BoardRanking::kMoveMs);
    EXPECT_EQ(form.tile(8)->pos(), form.ranking().placeOf(8));
    EXPECT_EQ(form.ranking().ranked().front().slot, 8);
    // The key and the button switch the same state, so hiding the ranking by key must also release
    // the checked button.
    key(form, Qt::Key_R);  // the key in the console
    EXPECT_FALSE(form.ranking().shown());
    EXPECT_FALSE(button->isChecked());
    form.console().close();
}

namespace {

class ChangeLogTest : public guitest::WithPrivateDesktop<::testing::Test> {
protected:
    Board board{boardtest::workedSettings(), sixTeams()};
};

// Reduces each entry to its slot and the name of its source, in log order, so that one comparison
// checks the number, the order and the origin of the changes.
std::vector<std::pair<int, QString>> slotsAndSources(const std::vector<core::ChangeLogEntry>& entries) {
    std::vector<std::pair<int, QString>> out;
    for (const auto& e : entries) out.push_back({e.slot, core::ChangeSourceName(e.source)});
    return out;
}

}  // namespace

TEST_F(ChangeLogTest, EveryChangeWithItsSourceInTheLogTheConsoleAndTheExport) {
    BoardWindow form;
    boardtest::showWhole(form);
    form.activateWindow();
    ASSERT_TRUE(guitest::waitFor([&] { return QApplication::activeWindow() == &form; }));
    form.console().open();
    OperatorConsole* console = form.console().window();
    boardtest::click(form, 1, kRight);                      // 鼠标
    key(form, Qt::Key_2);
    key(form, Qt::Key_Up);                                  // 按键
    consoletest::row(*console, 3).add->click();                           // 操作台
    // Goes straight to the scoring with the phone as its source, so no phone or network is needed.
    // As the latest change it is also the one undone and redone next.
    form.scoring().press(6, core::PressDirection::Add, core::PressSource::Phone);  // 手机
    key(form, Qt::Key_Z, Qt::ControlModifier);              // 撤销
    key(form, Qt::Key_Y, Qt::ControlModifier);              // 重做
    {
        guitest::Boxes boxes(QStringLiteral("是"));
        form.menu().resetScores();                                     // 初始化
    }
    // Undo and redo are logged as changes of their own and do not remove the entry they act on.
    // The reset logs only the slots whose score it changed: 7 and 8 still stood at 0 and have no
    // entry.
    const std::vector<std::pair<int, QString>> expected = {
        {1, "鼠标"}, {2, "按键"}, {3, "操作台"}, {6, "手机"}, {6, "撤销"}, {6, "重做"},
        {1, "初始化"}, {2, "初始化"}, {3, "初始化"}, {6, "初始化"},
    };
    // The file is read back right below, so the entries written so far have to be in it first.
    form.changeLog().log().flush();
    const QStringList logs = QDir(board.folder.file("opt/logs")).entryList(QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    const std::string bytes = board.folder.readBytes("opt/logs/" + logs[0]);
    // rfind with position 0 can match only at the very start, so this tests for a prefix without
    // searching the rest of the log.
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0u) << "a byte-order mark";
    const auto written = core::ReadChangeLog(bytes);
    EXPECT_EQ(slotsAndSources(written), expected);
    EXPECT_EQ(written[0].name, "甲");
    EXPECT_EQ(written[0].before, "0");
    EXPECT_EQ(written[0].after, "1");

    // The console: the last 20, newest first.
    ASSERT_EQ(consoletest::control<QListWidget>(*console, "changeList")->count(), int(expected.size()));
    // The reset goes through the slots in rising order, so its last entry, and the newest of all,
    // is slot 6, whose team is 丁.
    EXPECT_TRUE(consoletest::control<QListWidget>(*console, "changeList")->item(0)->text().contains("初始化"));
    EXPECT_TRUE(consoletest::control<QListWidget>(*console, "changeList")->item(0)->text().contains("丁"));
    EXPECT_TRUE(consoletest::control<QListWidget>(*console, "changeList")->item(int(expected.size()) - 1)->text().contains("鼠标"));
    // Brings the changes to 10 + 15 = 25, past the 20 the list keeps. Slot 7 starts from 0, so the
    // newest entry reads 14 → 15.
    for (int i = 0; i < 15; ++i) consoletest::row(*console, 7).add->click();
    EXPECT_EQ(consoletest::control<QListWidget>(*console, "changeList")->count(), 20);
    EXPECT_TRUE(consoletest::control<QListWidget>(*console, "changeList")->item(0)->text().contains("14 → 15"));

    // 导出明细: the log on the desktop, named by the time.
    {
        guitest::Boxes boxes;
        EXPECT_EQ(consoletest::control<QPushButton>(*console, "exportLogButton")->text(), "导出明细");
        consoletest::control<QPushButton>(*console, "exportLogButton")->click();
        ASSERT_FALSE(boxes.texts().isEmpty());
        EXPECT_EQ(boxes.texts().last(), "得分明细已成功保存到电脑桌面。");
    }
    // The name carries the time to the second, so it can be given in full only because the time
    // used by the export is fixed.
    QFile exported(QDir(private_->desktop()).filePath("2024-05-01 09时05分07秒得分明细.csv"));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    // All 25 changes are exported, including the 5 that have dropped out of the console's list.
    EXPECT_EQ(core::ReadChangeLog(exported.readAll().toStdString()).size(), expected.size() + 15);
    form.console().close();
}

// A settings save hands the log over: the next board writes on in the same file, with the
// scores the save moved to other slots logged as restored.
TEST(ChangeLogAcrossASave, TheNextBoardWritesOnInTheSameFile) {
    Board board(boardtest::workedSettings(), {"甲", "乙", "丙"});
    std::optional<core::HandOff> handed;
    // Starts no second program: the stub reads the bytes meant for it back into handed and returns
    // a successor object, so the test can open the next board itself.
    core::SetSuccessorStarterForTesting([&](const QString&, std::string bytes, core::SuccessorDone) {
        handed = core::ReadHandOff(bytes);
        return std::make_unique<core::Successor>();
    });
    // Does nothing, so that handing over does not end the test program.
    core::SetEndApplicationForTesting([] {});
    guitest::Boxes boxes;
    QString logName;
    {
        // The block destroys the first window before the next one opens, as the two boards of a
        // real save follow each other and both write to the same log.
        BoardWindow saving;
        boardtest::showWhole(saving);
        boardtest::click(saving, 1, kRight);
        boardtest::click(saving, 2, kRight);
        boardtest::click(saving, 2, kRight);
        ASSERT_TRUE(saving.restart().handOver());
        ASSERT_TRUE(handed);
        // The hand-over carries the bare file name without its folder, as the comparison with
        // fileName() shows.
        logName = handed->changeLog;
        EXPECT_EQ(logName, QFileInfo(saving.changeLog().log().path()).fileName());
    }
    // The starter stub refers to local variables, so both hooks are taken out as soon as the
    // hand-over is done.
    core::SetSuccessorStarterForTesting({});
    core::SetEndApplicationForTesting({});
    // The save swapped the first two teams.
    board.folder.writeBytes("opt/dm.txt", boardtest::ansi("乙") + "\r\n" + boardtest::ansi("甲") + "\r\n" +
                                               boardtest::ansi("丙") + "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    BoardWindow carried(*handed);
    boardtest::showWhole(carried);
    ASSERT_TRUE(guitest::waitFor([&] { return carried.journal().writes(); }));
    // The score follows the team's name and not the slot: 乙 had 2 points in slot 2 and is now in
    // slot 1.
    EXPECT_EQ(carried.scores().text(1), "2");
    boardtest::click(carried, 3, kRight);
    carried.changeLog().log().flush();
    const QStringList logs = QDir(board.folder.file("opt/logs")).entryList(QDir::Files);
    ASSERT_EQ(logs, QStringList{logName}) << "one file for the contest";
    const auto entries = core::ReadChangeLog(board.folder.readBytes("opt/logs/" + logName));
    // Three presses come from the first board. The swap then changes slot 1 from 1 to 2 and slot 2
    // from 2 to 1, logged as 恢复; slot 3 stayed at 0 and gets no such entry. The last press is the
    // new board's own.
    const std::vector<std::pair<int, QString>> expected = {
        {1, "鼠标"}, {2, "鼠标"}, {2, "鼠标"}, {1, "恢复"}, {2, "恢复"}, {3, "鼠标"},
    };
    EXPECT_EQ(slotsAndSources(entries), expected);
    ASSERT_EQ(entries.size(), expected.size());
    EXPECT_EQ(entries[3].name, "乙");
    EXPECT_EQ(entries[3].before, "1");
    EXPECT_EQ(entries[3].after, "2");
    // The console lists the earlier board's changes too.
    carried.console().open();
    EXPECT_EQ(consoletest::control<QListWidget>(*carried.console().window(), "changeList")->count(), int(expected.size()));
    carried.console().close();
}
