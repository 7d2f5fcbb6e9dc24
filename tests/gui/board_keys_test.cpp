// The board's keys on the real window: the selected team, scoring by key, full screen.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include "board_common.h"
#include "support/board_testing.h"
#include "core/placement.h"
#include "widgets/selectionframe.h"

using boardtest::Board;
using boardtest::click;
using boardtest::workedSettings;

namespace {

// Slots 1, 4, 7 and 10 hidden; 2, 3, 5, 6, 8 and 9 shown.
const std::vector<const char*> kSomeHidden = {"", "雄鹰队", "飞龙队", " ", "蛟龙队", "凌云队", "", "智慧队", "先锋队", ""};
// The ends of the range that kSomeHidden leaves, and so the slots where stepping wraps. An empty
// name hides its slot, and so does the single blank of slot 4.
constexpr int kFirstShown = 2, kLastShown = 9;

// A start of 100 lets a test tell an untouched slot from a scored one in either direction. Both
// values are texts, as the settings file holds them.
std::map<std::string, const char*> withStep(const char* step, const char* start = "100") {
    auto values = workedSettings();
    values["jiajianfenzhi"] = step;
    values["chushifenzhi"] = start;
    return values;
}

// Delivered as the window system delivers keys: to the window, then to its focus widget.
void key(BoardWindow& form, Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(form.windowHandle(), k, modifiers);
}

void settle(BoardWindow& form) {
    ASSERT_TRUE(guitest::waitFor([&] { return !form.recentrePending(); }));
}

// The board as drawn, in client-area coordinates.
QImage drawn(BoardWindow& form) { return form.clientArea()->grab().toImage(); }

// X repeats a held key as release and press pairs, each pair at one time, delivered to the
// window; Qt marks them as repeats, or (when it has not yet read the press) does not.
enum class Marked { AsRepeats, NotMarked };
void holdKey(BoardWindow& form, Qt::Key k, int repeats, Qt::KeyboardModifiers modifiers = {},
             Marked marked = Marked::AsRepeats) {
    static quint64 time = 1000;
    const auto send = [&](QEvent::Type type, bool autoRepeat) {
        // As from the window system: with a scan code.
        QKeyEvent event(type, k, modifiers, 111, 0, 0, QString(), autoRepeat);
        event.setTimestamp(time);
        QCoreApplication::sendEvent(form.windowHandle(), &event);
    };
    send(QEvent::KeyPress, false);
    time += 660;  // X's delay before the first repeat, then 25 a second
    for (int i = 0; i < repeats; ++i, time += 40)
        for (QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) send(type, marked == Marked::AsRepeats);
    send(QEvent::KeyRelease, false);
    time += 1000;
}

}  // namespace

TEST(BoardKeys, DigitsSelectShownSlotsOnly) {
    Board board(withStep("1"), kSomeHidden);
    BoardWindow form;
    boardtest::showWhole(form);
    QSignalSpy changed(&form.selection(), &BoardSelection::changed);
    const struct { Qt::Key key; Qt::KeyboardModifiers modifiers; int selected; } presses[] = {
        {Qt::Key_1, {}, 0},  // hidden: nothing
        {Qt::Key_2, {}, 2},  {Qt::Key_4, {}, 2},  {Qt::Key_3, {}, 3},  {Qt::Key_5, {}, 5},
        {Qt::Key_6, {}, 6},  {Qt::Key_7, {}, 6},  {Qt::Key_8, {}, 8},  {Qt::Key_9, {}, 9},
        {Qt::Key_0, {}, 9},  {Qt::Key_2, Qt::KeypadModifier, 2},        {Qt::Key_9, Qt::ControlModifier, 2},
    };
    int signals_ = 0;
    for (const auto& p : presses) {
        const int before = form.selection().slot();
        key(form, p.key, p.modifiers);
        EXPECT_EQ(form.selection().slot(), p.selected) << "key " << std::hex << p.key;
        if (p.selected != before) {
            ++signals_;
            ASSERT_EQ(changed.count(), signals_);
            EXPECT_EQ(changed.last().at(0).toInt(), p.selected);
        }
    }
    EXPECT_EQ(changed.count(), signals_);
    // No key scored.
    for (int slot = 1; slot <= 10; ++slot) EXPECT_EQ(form.scoreLabel(slot)->text(), "100") << slot;
    // The programmatic API keeps the same rule.
    form.selection().select(7);
    EXPECT_EQ(form.selection().slot(), 2);
    form.selection().select(11);
    EXPECT_EQ(form.selection().slot(), 2);
}

TEST(BoardKeys, NextAndPreviousWrapRoundTheShownSlots) {
    Board board(withStep("1"), kSomeHidden);
    BoardWindow form;
    boardtest::showWhole(form);
    const struct { Qt::Key key; Qt::KeyboardModifiers modifiers; int selected; } presses[] = {
        {Qt::Key_Right, {}, kFirstShown},  // from none, the first shown
        {Qt::Key_Right, {}, 3},
        {Qt::Key_Tab, {}, 5},
        {Qt::Key_B, {}, 6},
        {Qt::Key_B, Qt::ShiftModifier, 8},
        {Qt::Key_Period, {}, 9},
        {Qt::Key_Period, Qt::KeypadModifier, 2},  // wraps
        {Qt::Key_Left, {}, 9},                    // wraps back
        {Qt::Key_Backtab, Qt::ShiftModifier, 8},
        {Qt::Key_Tab, Qt::ShiftModifier, 6},
        {Qt::Key_Left, Qt::ShiftModifier, 6},  // not a key of the table
        {Qt::Key_Backtab, {}, 5},              // as some systems report Shift+Tab
    };
    for (const auto& p : presses) {
        key(form, p.key, p.modifiers);
        EXPECT_EQ(form.selection().slot(), p.selected) << "key " << std::hex << p.key;
    }
    form.selection().clear();
    key(form, Qt::Key_Left);
    EXPECT_EQ(form.selection().slot(), kLastShown) << "from none, the previous is the last shown";
}

TEST(BoardKeys, NoShownSlotNoSelection) {
    Board board(withStep("1"), {});
    BoardWindow form;
    boardtest::showWhole(form);
    for (Qt::Key k : {Qt::Key_1, Qt::Key_Right, Qt::Key_Left, Qt::Key_Up, Qt::Key_Down}) {
        key(form, k);
        EXPECT_EQ(form.selection().slot(), 0) << std::hex << k;
    }
    EXPECT_FALSE(BoardTesting::selectionFrame(form)->isVisible());
}

TEST(BoardKeys, KeysActWhicheverChildHasTheFocus) {
    Board board(withStep("5"));
    BoardWindow form;
    // Children that take keys of their own: a text field takes digits and arrows, a button
    // Space and arrows, the scroll area arrows and Tab.
    auto* field = new QLineEdit(form.clientArea());
    field->setGeometry(1200, 10, 80, 24);
    auto* button = new QPushButton("x", form.clientArea());
    button->setGeometry(1200, 40, 80, 24);
    form.tile(4)->setFocusPolicy(Qt::StrongFocus);
    boardtest::showWhole(form);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QWidget* children[] = {&form, BoardTesting::scrollArea(form), form.clientArea(), field, button, form.tile(4), form.scoreLabel(3)};
    int expected = 100;
    for (QWidget* child : children) {
        form.selection().clear();
        child->setFocusPolicy(std::max(child->focusPolicy(), Qt::ClickFocus));
        child->setFocus();
        ASSERT_TRUE(guitest::waitFor([&] { return QApplication::focusWidget() == child; }))
            << child->metaObject()->className();
        const std::string what = child->metaObject()->className();
        key(form, Qt::Key_3);
        EXPECT_EQ(form.selection().slot(), 3) << what;
        key(form, Qt::Key_Tab);
        EXPECT_EQ(form.selection().slot(), 4) << what;
        key(form, Qt::Key_Left);
        EXPECT_EQ(form.selection().slot(), 3) << what;
        key(form, Qt::Key_Up);
        key(form, Qt::Key_Up);
        key(form, Qt::Key_Down);
        expected += 5;
        EXPECT_EQ(form.scoreLabel(3)->text(), core::IntToStr(expected)) << what;
        EXPECT_EQ(QApplication::focusWidget(), child) << what << ": a key moved the focus";
        EXPECT_TRUE(field->text().isEmpty()) << what << ": the text field took a key";
    }
}

TEST(BoardKeys, NoKeyActsWhileAModalWindowIsOpen) {
    Board board(withStep("1"));
    BoardWindow form;
    boardtest::showWhole(form);
    key(form, Qt::Key_2);
    ASSERT_EQ(form.selection().slot(), 2);
    QDialog modal(&form);
    modal.setModal(true);
    modal.show();
    ASSERT_TRUE(guitest::waitFor([&] { return QApplication::activeModalWidget() == &modal; }));
    for (Qt::Key k : {Qt::Key_5, Qt::Key_Up, Qt::Key_Right, Qt::Key_Escape, Qt::Key_F11}) {
        // To the board directly, past the window system's blocking, and to the modal window.
        QTest::keyClick(&form, k);
        QTest::keyClick(&modal, k == Qt::Key_Escape ? Qt::Key_5 : k);
    }
    EXPECT_EQ(form.selection().slot(), 2);
    EXPECT_EQ(form.scoreLabel(2)->text(), "100");
    EXPECT_FALSE(form.isFullScreen());
    modal.hide();
    key(form, Qt::Key_Up);
    EXPECT_EQ(form.scoreLabel(2)->text(), "101");
}

// A key score is a press on the tile's right or left half: the same text, clamp, observers
// and re-centring pass. Each case is scored once by the mouse and once by the key.
TEST(BoardKeys, AKeyScoreIsAPressOnThatHalfOfTheTile) {
    Board board(withStep("1"));
    BoardWindow form;
    boardtest::showWhole(form);
    std::vector<core::ScoreChange> seen;
    form.scores().observe([&](const core::ScoreChange& change) { seen.push_back(change); });
    const struct { Qt::Key key; Qt::KeyboardModifiers modifiers; int x; } keys[] = {
        {Qt::Key_Up, {}, 150},       {Qt::Key_PageUp, {}, 150},  {Qt::Key_Plus, Qt::ShiftModifier, 150},
        {Qt::Key_Equal, {}, 150},    {Qt::Key_Plus, Qt::KeypadModifier, 150},
        {Qt::Key_Down, {}, 10},      {Qt::Key_PageDown, {}, 10}, {Qt::Key_Minus, {}, 10},
        {Qt::Key_Minus, Qt::KeypadModifier, 10},
    };
    const struct { const char* text; const char* step; } scores[] = {
        {"100", "7"}, {"007", "1"}, {"$10", "1"}, {"", "1"}, {"abc", "1"}, {"007", "0"},
        {"2147483640", "100"}, {"-2147483640", "100"}, {"-2147483640", "-100"},
    };
    const int slot = 8;
    key(form, Qt::Key_8);
    ASSERT_EQ(form.selection().slot(), slot);
    for (const auto& s : scores)
        for (const auto& k : keys) {
            const std::string what = std::string("\"") + s.text + "\" step " + s.step + " key " + std::to_string(k.key);
            BoardTesting::setScoreStep(form, core::StrToInt(s.step));
            auto score = [&](const std::function<void()>& act) {
                boardtest::setScore(form, slot, s.text);
                settle(form);
                seen.clear();
                const int passes = form.recentrePassCount();
                act();
                settle(form);
                return std::make_tuple(form.scoreLabel(slot)->text(), seen.size(),
                                       seen.empty() ? core::ScoreTexts{} : seen.back().after,
                                       seen.empty() ? core::ScoreCause::Start : seen.back().cause,
                                       form.recentrePassCount() - passes);
            };
            const auto byMouse = score([&] { click(form, slot, k.x); });
            // The press ended the selection.
            const auto byKey = score([&] {
                form.selection().select(slot);
                key(form, k.key, k.modifiers);
            });
            EXPECT_EQ(byKey, byMouse) << what;
            EXPECT_EQ(std::get<4>(byKey), 1) << what << ": one pass";
            EXPECT_EQ(form.selection().slot(), slot) << what;
        }
}

TEST(BoardKeys, TheFirstScoringKeyWithoutASelectionSelectsAndScoresNothing) {
    for (Qt::Key k : {Qt::Key_Up, Qt::Key_PageUp, Qt::Key_Plus, Qt::Key_Equal, Qt::Key_Down, Qt::Key_PageDown,
                      Qt::Key_Minus}) {
        Board board(withStep("1"), kSomeHidden);
        BoardWindow form;
        boardtest::showWhole(form);
        const core::ScoreTexts before = form.scores().texts();
        const int passes = form.recentrePassCount();
        key(form, k);
        EXPECT_EQ(form.selection().slot(), kFirstShown) << std::hex << k;
        EXPECT_EQ(form.scores().texts(), before) << std::hex << k;
        EXPECT_FALSE(form.recentrePending()) << std::hex << k;
        EXPECT_EQ(form.recentrePassCount(), passes);
        key(form, k);
        EXPECT_NE(form.scoreLabel(kFirstShown)->text(), "100") << std::hex << k << ": the second key scores";
    }
}

TEST(BoardKeys, AHeldScoringKeyScoresOnceAndAHeldSelectionKeyRepeats) {
    const struct { Qt::Key key; Qt::KeyboardModifiers modifiers; const char* after; } held[] = {
        {Qt::Key_Up, {}, "107"},     {Qt::Key_PageUp, {}, "107"},   {Qt::Key_Plus, Qt::ShiftModifier, "107"},
        {Qt::Key_Equal, {}, "107"},  {Qt::Key_Plus, Qt::KeypadModifier, "107"},
        {Qt::Key_Down, {}, "93"},    {Qt::Key_PageDown, {}, "93"},  {Qt::Key_Minus, {}, "93"},
        {Qt::Key_Minus, Qt::KeypadModifier, "93"},
    };
    for (Marked marked : {Marked::AsRepeats, Marked::NotMarked})
    for (const auto& h : held) {
        SCOPED_TRACE(marked == Marked::AsRepeats ? "marked as repeats" : "not marked");
        Board board(withStep("7"), kSomeHidden);
        BoardWindow form;
        boardtest::showWhole(form);
        std::vector<core::ScoreChange> seen;
        form.scores().observe([&](const core::ScoreChange& change) { seen.push_back(change); });
        // Without a selection the press only selects, and its repeats do not score either.
        holdKey(form, h.key, 10, h.modifiers, marked);
        EXPECT_EQ(form.selection().slot(), kFirstShown) << std::hex << h.key;
        EXPECT_TRUE(seen.empty()) << std::hex << h.key;
        holdKey(form, h.key, 10, h.modifiers, marked);
        settle(form);
        EXPECT_EQ(form.scoreLabel(kFirstShown)->text(), h.after) << std::hex << h.key;
        EXPECT_EQ(seen.size(), 1u) << std::hex << h.key;
        // Each new press is one more step.
        holdKey(form, h.key, 3, h.modifiers, marked);
        EXPECT_EQ(seen.size(), 2u) << std::hex << h.key;
    }
    // Selection keys move on with every repeat.
    Board board(withStep("7"), kSomeHidden);
    BoardWindow form;
    boardtest::showWhole(form);
    holdKey(form, Qt::Key_Right, 2);
    EXPECT_EQ(form.selection().slot(), 5) << "2, 3, 5";
    holdKey(form, Qt::Key_Left, 1);
    EXPECT_EQ(form.selection().slot(), 2) << "3, 2";
    for (int slot = 1; slot <= 10; ++slot) EXPECT_EQ(form.scoreLabel(slot)->text(), "100") << slot;
}

TEST(BoardKeys, TheFrameIsDrawnAroundTheSelectedTileAboveItsNeighbours) {
    // Tiles 4 pixels apart: the frame's ring lies over the neighbouring tiles.
    auto values = withStep("1");
    values["Pic1ToPic2_space"] = "4";
    values["Pic1ToPic6_space"] = "4";
    Board board(values);
    BoardWindow form;
    boardtest::showWhole(form);
    // The background is drawn smoothly once its stretched copy is made.
    drawn(form);
    ASSERT_TRUE(guitest::waitFor([&] { return form.background()->picture()->stretchedIfMade(form.background()->size()); }));
    const QImage plain = drawn(form);
    const int w = widgets::SelectionFrame::kWidth;
    for (int slot : {1, 7}) {
        key(form, Qt::Key(Qt::Key_0 + slot));
        ASSERT_EQ(form.selection().slot(), slot);
        const QImage framed = drawn(form);
        const QRect tile = form.tile(slot)->geometry();
        const QRect ring = tile.adjusted(-w, -w, w, w);
        for (int y = 0; y < framed.height(); y += 3)
            for (int x = 0; x < framed.width(); x += 3) {
                const QPoint p(x, y);
                const QRgb pixel = framed.pixel(p) | 0xFF000000;
                if (!ring.contains(p) || tile.contains(p)) {
                    ASSERT_EQ(pixel, plain.pixel(p) | 0xFF000000) << "slot " << slot << " changed at " << x << "," << y;
                    continue;
                }
                // Outer half light, inner half dark.
                const bool outer = !ring.adjusted(w / 2, w / 2, -w / 2, -w / 2).contains(p);
                ASSERT_EQ(pixel, outer ? widgets::SelectionFrame::kLight : widgets::SelectionFrame::kDark)
                    << "slot " << slot << " at " << x << "," << y;
            }
    }
    // Cleared, the board is drawn as before.
    key(form, Qt::Key_Escape);
    EXPECT_EQ(form.selection().slot(), 0);
    EXPECT_EQ(drawn(form), plain);
}

TEST(BoardKeys, APressAnywhereEscOrTwentySecondsWithoutAKeyEndTheSelection) {
    Board board(withStep("1"));
    BoardWindow form;
    boardtest::showWhole(form);
    QSignalSpy changed(&form.selection(), &BoardSelection::changed);
    // A press on a tile scores as ever and ends the selection.
    key(form, Qt::Key_5);
    click(form, 2, 150);
    EXPECT_EQ(form.selection().slot(), 0);
    EXPECT_EQ(form.scoreLabel(2)->text(), "101");
    EXPECT_FALSE(BoardTesting::selectionFrame(form)->isVisible());
    // A press on the background, of any button.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        key(form, Qt::Key_5);
        boardtest::send(form.background(), QEvent::MouseButtonPress, button, QPoint(5, 5));
        EXPECT_EQ(form.selection().slot(), 0) << button;
    }
    // Through the window, on a label.
    key(form, Qt::Key_5);
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, form.titleLabel()->mapTo(&form, QPoint(2, 2)));
    EXPECT_EQ(form.selection().slot(), 0);
    // Esc.
    key(form, Qt::Key_5);
    key(form, Qt::Key_Escape);
    EXPECT_EQ(form.selection().slot(), 0);
    EXPECT_EQ(changed.count(), 12);
    EXPECT_EQ(changed.last().at(0).toInt(), 0);

    // The time: twenty seconds from the last key, whichever key it was.
    const QTimer* timer = BoardTesting::selectionTimer(form);
    EXPECT_EQ(timer->interval(), 20000);
    EXPECT_FALSE(timer->isActive());
    key(form, Qt::Key_5);
    EXPECT_TRUE(timer->isActive());
    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Right, Qt::Key_A, Qt::Key_Shift}) {
        BoardTesting::stopSelectionTimer(form);  // so that a restart shows
        key(form, k);
        EXPECT_TRUE(timer->isActive()) << std::hex << k;
        EXPECT_GT(timer->remainingTime(), 19000) << std::hex << k;
    }
    // Run short, the timer ends the selection by itself.
    BoardTesting::setSelectionInterval(form, 30);
    key(form, Qt::Key_6);
    EXPECT_EQ(form.selection().slot(), 6);
    EXPECT_TRUE(guitest::waitFor([&] { return form.selection().slot() == 0; }));
    EXPECT_FALSE(BoardTesting::selectionFrame(form)->isVisible());
}

TEST(BoardKeys, FullScreenKeys) {
    Board board(withStep("1"));
    BoardWindow form;
    form.showMaximized();
    // Exposed, and given its maximised size: under load the first expose may come before it.
    ASSERT_TRUE(guitest::waitFor([&] {
        return form.windowHandle() && form.windowHandle()->isExposed() &&
               (form.windowState() & Qt::WindowMaximized) && form.frameGeometry().size() == form.screen()->availableGeometry().size();
    }));
    const QRect screen = form.screen()->geometry();
    const QSize maximised = form.size();
    auto title = [&] { return form.titleLabel(); };
    auto expectTitleCentred = [&](const char* what) {
        EXPECT_EQ(title()->x(), core::CentredTitleLeft(form.frameGeometry().width(), title()->width())) << what;
    };
    auto expectFull = [&](bool full, const char* what) {
        ASSERT_TRUE(guitest::waitFor([&] { return form.isFullScreen() == full && (full ? form.size() == screen.size() : form.size() == maximised); }))
            << what << ": " << form.width() << "x" << form.height() << ", state " << int(form.windowState());
        EXPECT_EQ(bool(form.windowState() & Qt::WindowMaximized), !full) << what;
        // What follows the window's size: the client area, the background, the title.
        EXPECT_EQ(BoardTesting::scrollArea(form)->size(), form.size()) << what;
        EXPECT_EQ(form.background()->size(), BoardTesting::scrollArea(form)->viewport()->size()) << what;
        expectTitleCentred(what);
    };
    key(form, Qt::Key_F11);
    expectFull(true, "F11");
    key(form, Qt::Key_F11);
    expectFull(false, "F11 again");
    key(form, Qt::Key_F5);
    expectFull(true, "F5");
    key(form, Qt::Key_F5);
    expectFull(true, "F5 again");
    // Esc first ends the selection, then leaves full screen.
    key(form, Qt::Key_3);
    key(form, Qt::Key_Escape);
    EXPECT_EQ(form.selection().slot(), 0);
    expectFull(true, "Esc with a selection");
    key(form, Qt::Key_Escape);
    expectFull(false, "Esc");
    key(form, Qt::Key_Escape);
    expectFull(false, "Esc again");
    key(form, Qt::Key_F5, Qt::ShiftModifier);
    expectFull(true, "Shift+F5");
    form.fullScreen().leave();
    expectFull(false, "leaveFullScreen");
    form.fullScreen().toggle();
    expectFull(true, "toggleFullScreen");
    form.fullScreen().toggle();
    expectFull(false, "toggleFullScreen again");
    form.fullScreen().enter();
    expectFull(true, "enterFullScreen");
    // A selection made in full screen stays on its tile when the window leaves it.
    key(form, Qt::Key_4);
    key(form, Qt::Key_F11);
    expectFull(false, "F11 with a selection");
    EXPECT_EQ(form.selection().slot(), 4);
    EXPECT_EQ(BoardTesting::selectionFrame(form)->geometry(),
              form.tile(4)->geometry().adjusted(-6, -6, 6, 6));
    // A held F11 toggles once: its repeats change nothing.
    key(form, Qt::Key_F11);
    expectFull(true, "F11 before it is held");
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(form.windowHandle(), &repeat);
    }
    QCoreApplication::processEvents();
    expectFull(true, "F11 held");
}
