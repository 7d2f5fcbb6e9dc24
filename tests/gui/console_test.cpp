// The operator's console on the real board: opening and closing, the screens, its buttons
// against the board's own presses and menu entries, and the boxes' owner. The offscreen
// platform is given its screens by each test, and takes them away as a cable would.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include "board/console.h"
#include "console_controls.h"
#include "dialog/settingsdialog.h"
#include "dialog_controls.h"
#include "widgets/button.h"
#include "widgets/spinner.h"
#include "board_common.h"
#include "core/remotesettings.h"
#include "core/settings.h"
#include "remote/server.h"
#include "core/system.h"
#include "support/screens.h"
#include "widgets/messagebox.h"

using boardtest::ansi;
using boardtest::Board;

namespace {

// --- screens ------------------------------------------------------------------------------

using guitest::setConfiguration;
using guitest::setScreens;
using guitest::startingConfiguration;

// The projector begins at x = 1600, where the laptop ends, so the two lie side by side without
// overlap. Their sizes differ, which lets a test tell from a geometry alone which screen was
// meant.
const QRect kLaptop(0, 0, 1600, 900);
const QRect kProjector(1600, 0, 1920, 1080);

// value() gives nullptr for an index without a screen, where at() would stop the program.
QScreen* screenAt(int index) { return QGuiApplication::screens().value(index); }

// The state flag, the screen and the geometry can change at different moments during a move, so
// the three are asked together and the tests wait until they agree.
bool fullScreenOn(const QWidget& w, const QScreen* s) {
    return w.screen() == s && (w.windowState() & Qt::WindowFullScreen) && w.geometry() == s->geometry();
}
// Qt can keep the maximised flag under the full-screen one, so full screen is ruled out expressly.
// The geometry need only lie within the available area, which leaves room for a window frame.
bool maximisedOn(const QWidget& w, const QScreen* s) {
    return w.screen() == s && (w.windowState() & Qt::WindowMaximized) && !(w.windowState() & Qt::WindowFullScreen) &&
           s->availableGeometry().contains(w.geometry());
}

// --- the board ----------------------------------------------------------------------------

std::map<std::string, const char*> settings(const char* step = "3", const char* start = "5") {
    // Two of the worked settings are replaced: the points a press counts, 3 by default, and the
    // score a team starts with, 5 by default. Most of the numbers expected below follow from these
    // two.
    auto values = boardtest::workedSettings();
    values["jiajianfenzhi"] = step;
    values["chushifenzhi"] = start;
    return values;
}

// Slots 2 and 7 without a team.
const std::vector<const char*> kNames = {"星火队", "", "飞龙队", "猛虎队", "蛟龙队", "凌云队", " ", "智慧队", "先锋队", "探索队"};
// Has to agree with kNames. Slot 7's name is a lone blank, and that counts as no team just as the
// empty name of slot 2 does.
constexpr int kShown[] = {1, 3, 4, 5, 6, 8, 9, 10};

// The window is put on the screen before it is maximised, because a window fills the screen it
// stands on. An ASSERT that fails in here ends only this function; the calling test goes on.
void showMaximisedOn(BoardWindow& board, QScreen* screen) {
    board.setScreen(screen);
    board.move(screen->availableGeometry().topLeft());
    board.showMaximized();
    ASSERT_TRUE(guitest::waitFor([&] { return board.windowHandle() && board.windowHandle()->isExposed(); }));
    ASSERT_TRUE(guitest::waitFor([&] { return maximisedOn(board, screen); }));
}

// sendEvent delivers the key straight to the widget and returns when it has been handled, so
// neither the focus nor the active window matters and the result can be checked on the next line.
void key(QWidget* target, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, k, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, k, modifiers);
    QApplication::sendEvent(target, &release);
}

// The entries are found by object name, not by caption; an unknown name gives nullptr.
QAction* menuEntry(BoardWindow& board, const char* name) { return board.menu().widget()->findChild<QAction*>(name); }

// What the console's rows show, slot by slot ("" for a slot without a row).
std::array<QString, 11> consoleScores(const OperatorConsole& console) {
    // Eleven places so that the slot number is the index; place 0 stays empty.
    std::array<QString, 11> all;
    for (int slot = 1; slot <= 10; ++slot)
        if (QLabel* score = consoletest::row(console, slot).score) all[size_t(slot)] = score->text();
    return all;
}
// What the board's score labels show, for the slots that have a row.
std::array<QString, 11> boardScores(const BoardWindow& board) {
    std::array<QString, 11> all;
    // Slots outside kShown are left empty, as consoleScores leaves those without a row, so the two
    // arrays can be compared whole. The board's labels hold text in the ANSI encoding, which is
    // converted first.
    for (int slot : kShown) all[size_t(slot)] = core::fromAnsi(board.scoreLabel(slot)->text());
    return all;
}

void click(QPushButton* button) {
    ASSERT_NE(button, nullptr);
    // A button's click() works even when the button is hidden, so a test could press something the
    // operator cannot see. The check here prevents that.
    ASSERT_TRUE(button->isVisible());
    button->click();
}

// Gives each test the two screens and puts the starting ones back afterwards, so that no test
// depends on what another one plugged in or took away.
class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Asked before the screens are changed, its result not used here; TearDown restores what
        // the same function returns.
        startingConfiguration();
        setScreens({kLaptop, kProjector});
    }
    void TearDown() override { setConfiguration(startingConfiguration()); }
};

// --- opening and closing ------------------------------------------------------------------

TEST_F(ConsoleTest, F8OnEitherWindowAndTheMenusLastEntryToggleIt) {
    Board data(settings(), kNames);
    BoardWindow board;
    showMaximisedOn(board, screenAt(0));
    QAction* entry = menuEntry(board, "MenuConsole");
    ASSERT_NE(entry, nullptr);

    // Sent to a tile, not to the window itself: the key has to work wherever the focus is on the
    // board.
    key(board.tile(4), Qt::Key_F8);
    ASSERT_TRUE(board.console().isOpen());
    OperatorConsole* console = board.console().window();
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(console->isVisible());
    EXPECT_EQ(console->windowTitle(), QStringLiteral("岚朔记分牌 操作台"));
    EXPECT_TRUE(entry->isChecked());

    // A held F8 repeats: the repeats change nothing.
    for (int i = 0; i < 3; ++i) {
        // The last argument marks the event as an automatic repeat. Three of them, an odd number:
        // if each one toggled the console, it would be closed at the end.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(consoletest::row(*console, 3).name, &repeat);
    }
    EXPECT_TRUE(board.console().isOpen());
    key(consoletest::row(*console, 3).name, Qt::Key_F8);
    // A real press from within the console closes it, and the tick of the menu entry goes with it.
    EXPECT_FALSE(board.console().isOpen());
    EXPECT_FALSE(console->isVisible());
    EXPECT_FALSE(entry->isChecked());

    // The tick, the key and the entry work on one state: the entry opens here what F8 closed, and
    // F8 closes it again below.
    entry->trigger();
    EXPECT_TRUE(board.console().isOpen());
    EXPECT_TRUE(console->isVisible());
    EXPECT_EQ(board.console().window(), console) << "one console for the board's life";
    key(consoletest::row(*console, 3).add, Qt::Key_F8);  // a button never holds the key
    EXPECT_FALSE(board.console().isOpen());
    entry->trigger();
    EXPECT_TRUE(board.console().isOpen());
    entry->trigger();
    EXPECT_FALSE(board.console().isOpen());
    EXPECT_FALSE(console->isVisible());
}

TEST_F(ConsoleTest, WithTwoScreensTheBoardGoesFullScreenToTheOtherAndComesBackMaximised) {
    // Both directions are tried, so neither the first screen nor the primary one can be built in
    // as the place for the board or the console.
    for (int start : {0, 1}) {
        SCOPED_TRACE(start == 0 ? "board on the first screen" : "board on the second screen");
        Board data(settings(), kNames);
        BoardWindow board;
        QScreen* own = screenAt(start);
        QScreen* other = screenAt(1 - start);
        showMaximisedOn(board, own);

        board.console().open();
        OperatorConsole* console = board.console().window();
        // The move to the other screen takes some events to finish, so it is waited for.
        ASSERT_TRUE(guitest::waitFor([&] { return fullScreenOn(board, other); }))
            << "board on " << board.screen()->name().toStdString() << ", state " << int(board.windowState());
        EXPECT_EQ(console->screen(), own) << "the console opens where the board was";
        EXPECT_TRUE(own->availableGeometry().contains(console->frameGeometry()));

        // The console's own close button; opened again it keeps the place the operator gave it.
        const QRect moved = console->geometry().translated(-20, 10);
        // A shift of 20 left and 10 down makes a place that the console would not choose by
        // itself; finding it again after the reopening shows that it was remembered.
        console->setGeometry(moved);
        console->close();
        board.console().open();
        EXPECT_EQ(console->geometry(), moved);
        // The second opening sends the board away again: closing the console brought it home, and
        // each opening starts the exchange anew.
        ASSERT_TRUE(guitest::waitFor([&] { return fullScreenOn(board, other); }));
        console->close();
        EXPECT_FALSE(board.console().isOpen());
        EXPECT_FALSE(console->isVisible());
        EXPECT_TRUE(board.isVisible()) << "closing the console never closes the board";
        // The board returns to the screen it started from and to its maximised state, not just out
        // of full screen.
        ASSERT_TRUE(guitest::waitFor([&] { return maximisedOn(board, own); }))
            << "board on " << board.screen()->name().toStdString() << ", state " << int(board.windowState());
    }
}

TEST_F(ConsoleTest, WithOneScreenItOpensBesideTheBoardAboveItAndTheBoardStays) {
    setScreens({kLaptop});
    Board data(settings(), kNames);
    BoardWindow board;
    showMaximisedOn(board, screenAt(0));
    const QRect before = board.geometry();

    board.console().open();
    OperatorConsole* console = board.console().window();
    ASSERT_TRUE(guitest::waitFor([&] { return console->windowHandle() && console->windowHandle()->isExposed(); }));
    EXPECT_EQ(console->screen(), screenAt(0));
    EXPECT_TRUE(screenAt(0)->availableGeometry().contains(console->frameGeometry()));
    // A window with a transient parent stays above it. Without that tie the maximised board would
    // cover the console at the first click on a tile.
    EXPECT_EQ(console->windowHandle()->transientParent(), board.windowHandle()) << "kept above the board";
    // Lets pending window events run before the check that nothing moved; otherwise a late move of
    // the board would go unseen.
    QApplication::processEvents();
    EXPECT_TRUE(maximisedOn(board, screenAt(0)));
    EXPECT_EQ(board.geometry(), before);

    console->close();
    QApplication::processEvents();
    EXPECT_TRUE(maximisedOn(board, screenAt(0)));
    // With one screen the board was not moved on opening, so closing must not restore or resize
    // anything either.
    EXPECT_EQ(board.geometry(), before);
}

// On a laptop's screen alone the console is wholly on it, beside or over the board away from
// the countdown's corner, its parts in columns side by side, and every control reachable by
// its scroll, 手机遥控 running or not.
TEST_F(ConsoleTest, FitsTheScreensOfLaptopsWithEveryControlReachable) {
    const QSize screens[] = {{1280, 720}, {1366, 768}, {1920, 1080}};
    for (const QSize& size : screens)
        for (bool remote : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1x%2, 手机遥控 %3").arg(size.width()).arg(size.height()).arg(remote ? "on" : "off").toStdString());
            // One screen of the size under test, in place of the pair that SetUp plugged in.
            setScreens({QRect(QPoint(0, 0), size)});
            Board data(settings(), kNames);
            // The start setting decides which variant the board comes up in. The port is random
            // because the server really opens it in this test.
            data.folder.writeBytes("opt/remote.ini",
                                   core::FormatRemoteSettings({int(QRandomGenerator::global()->bounded(20000, 32000)), "", remote}));
            BoardWindow board;
            showMaximisedOn(board, screenAt(0));
            // Makes sure that the variant named in the trace is the one being measured.
            ASSERT_EQ(board.remoteServer().running(), remote);
            board.console().open();
            OperatorConsole& console = *board.console().window();
            ASSERT_TRUE(guitest::waitFor([&] { return console.windowHandle() && console.windowHandle()->isExposed(); }));
            const QRect area = screenAt(0)->availableGeometry();
            // The frame a window manager adds, as the console counts it where the platform has none.
            const QRect framed = console.frameGeometry().marginsAdded(
                console.windowHandle()->frameMargins().isNull() ? QMargins(4, 30, 4, 4) : QMargins());
            // On a platform that reports no frame, 4 pixels are added at the sides and below and
            // 30 above for a title bar. A console placed at the very top of the screen would fail
            // here, since its title bar would lie outside.
            EXPECT_TRUE(area.contains(framed)) << "console " << framed.x() << "," << framed.y() << " "
                                               << framed.width() << "x" << framed.height();
            // A point 20 pixels in from the board's top right corner stands for the place where
            // the countdown is drawn.
            const QPoint countdownCorner = board.geometry().topRight() + QPoint(-20, 20);
            EXPECT_FALSE(framed.contains(countdownCorner)) << "the countdown's corner stays in sight";
            EXPECT_LT(console.width(), area.width()) << "covers no more than its content needs";

            auto* scroll = console.findChild<QScrollArea*>("scrollArea");
            ASSERT_NE(scroll, nullptr);
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << "no scroll across";
            const QRect firstRow = consoletest::row(console, 1).frame->geometry();
            const QWidget* countdown = consoletest::control<QWidget>(console, "countdownGroup");
            // The left edge of the countdown group must not lie before the right edge of row 1.
            // Both points are converted to the console's coordinates, because the two widgets have
            // different parents. Were the tools below the rows, the group's x would be smaller.
            EXPECT_GE(countdown->mapTo(&console, QPoint()).x(), consoletest::row(console, 1).frame->mapTo(&console, QPoint(firstRow.width(), 0)).x())
                << "the tools stand beside the rows";
            // Controls from the different parts of the console. Finding each one also pins its
            // object name.
            for (const char* name : {"undoButton", "exitButton", "protectionLine", "countdownSeconds", "rankingButton",
                                     "exportLogButton", "changeList", "remoteButton", "remotePin", "remotePortSetting"}) {
                SCOPED_TRACE(name);
                QWidget* control = consoletest::control<QWidget>(console, name);
                ASSERT_NE(control, nullptr);
                // Scrolls no further than needed, with no margin. The position is worked out
                // afterwards, because the scroll moves the control; it must then lie whole within
                // the window.
                scroll->ensureWidgetVisible(control, 0, 0);
                const QRect shown(control->mapTo(&console, QPoint()), control->size());
                EXPECT_TRUE(console.rect().contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
            }
            if (!remote) {
                // Started from the console, the phone page takes no room its columns did not
                // have: they stand as they stood.
                consoletest::control<QPushButton>(console, "remoteButton")->click();
                ASSERT_TRUE(board.remoteServer().running());
                // The labels filled by the start have to pass through the layout before the
                // columns are measured again.
                QApplication::processEvents();
                EXPECT_GE(countdown->mapTo(&console, QPoint()).x(),
                          consoletest::row(console, 1).frame->mapTo(&console, QPoint(firstRow.width(), 0)).x())
                    << "the tools still beside the rows";
                EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
            }
            // In both variants the server runs by now. Without a local address there is no QR code
            // to look for.
            if (board.remoteServer().running() && !board.remoteServer().addresses().empty()) {
                QWidget* qr = consoletest::control<QWidget>(console, "remoteQrCode");
                scroll->ensureWidgetVisible(qr, 0, 0);
                EXPECT_TRUE(console.rect().contains(QRect(qr->mapTo(&console, QPoint()), qr->size()))) << "the QR code";
            }
            console.close();
        }
}

// --- what it shows ------------------------------------------------------------------------

TEST_F(ConsoleTest, RowsOfTheShownSlotsInSlotOrderWithLargeTextAndStepButtons) {
    Board data(settings("3", "5"), kNames);
    BoardWindow board;
    showMaximisedOn(board, screenAt(0));
    board.console().open();
    const OperatorConsole& console = *board.console().window();

    // Below any possible position, so the first row passes the comparison.
    int lastTop = -1;
    for (int slot = 1; slot <= 10; ++slot) {
        SCOPED_TRACE(slot);
        const consoletest::Row row = consoletest::row(console, slot);
        const bool shown = std::find(std::begin(kShown), std::end(kShown), slot) != std::end(kShown);
        if (!shown) {
            // A slot without a team has no row at all; it is not merely hidden.
            EXPECT_EQ(row.frame, nullptr);
            continue;
        }
        ASSERT_NE(row.frame, nullptr);
        EXPECT_TRUE(row.frame->isVisible());
        EXPECT_GT(row.frame->y(), lastTop) << "rows stand in slot order";
        lastTop = row.frame->y();
        EXPECT_EQ(row.name->text(), QString::fromUtf8(kNames[size_t(slot - 1)]));
        EXPECT_EQ(row.score->text(), "5");
        for (QLabel* text : {row.name, row.score}) {
            // QFontInfo tells the size of the font really used, while QFont would repeat the one
            // asked for. The label's height is checked as well, so the large text is not cut off.
            EXPECT_GE(QFontInfo(text->font()).pixelSize(), 24);
            EXPECT_GE(text->height(), 24);
        }
        EXPECT_EQ(row.subtract->text(), QStringLiteral("−"));
        EXPECT_EQ(row.add->text(), QStringLiteral("+"));
        // A button that took the focus on a click would answer the next Space itself; without it
        // the keyboard stays with the board's keys.
        for (QPushButton* b : {row.subtract, row.add}) EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    }
    const struct { QPushButton* button; const char* caption; } commands[] = {
        {consoletest::control<QPushButton>(console, "undoButton"), "撤销"},     {consoletest::control<QPushButton>(console, "redoButton"), "重做"},
        {consoletest::control<QPushButton>(console, "settingsButton"), "设置"}, {consoletest::control<QPushButton>(console, "resetButton"), "初始化得分"},
        {consoletest::control<QPushButton>(console, "exportButton"), "保存导出得分"}, {consoletest::control<QPushButton>(console, "exitButton"), "退出软件"},
    };
    for (const auto& c : commands) {
        ASSERT_NE(c.button, nullptr) << c.caption;
        EXPECT_EQ(c.button->text(), QString::fromUtf8(c.caption));
        EXPECT_TRUE(c.button->isVisible()) << c.caption;
        EXPECT_GT(c.button->mapTo(&console, QPoint()).y(), lastTop) << c.caption << " stands below the rows";
    }
}

// --- its buttons against the board's own ----------------------------------------------------

TEST_F(ConsoleTest, StepButtonsCountLikeAPressOnTheTile) {
    // With a step of 3 the first two cases give 8 and 2. From -2147483647, three less would leave
    // the range of a 32-bit integer. "007" becomes 10, without its zeros, and "x1" stays. The
    // numbers are not written down here: the tile's result is the measure for the console's.
    const struct { int slot; core::PressDirection direction; const char* start; } cases[] = {
        {1, core::PressDirection::Add, "5"},
        {1, core::PressDirection::Subtract, "5"},
        {10, core::PressDirection::Subtract, "-2147483647"},  // the clamp at the bottom
        {6, core::PressDirection::Add, "007"},                // rewritten in plain form
        {8, core::PressDirection::Add, "x1"},                 // not a number: unchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.slot) + (c.direction == core::PressDirection::Add ? " +" : " -") + " " + c.start);
        Board data(settings("3", "5"), kNames);
        BoardWindow board;
        boardtest::showWhole(board);
        board.console().open();
        const int x = c.direction == core::PressDirection::Add ? board.tile(c.slot)->width() - 10 : 10;

        // The same starting text is set before each of the two presses, so they begin alike.
        boardtest::setScore(board, c.slot, c.start);
        // The labels are placed again some time after the press, so the counter is read first and
        // its increase waited for.
        const int passes = board.recentrePassCount();
        boardtest::click(board, c.slot, x);
        // The texts of all slots are kept, so a console press that also touched another slot would
        // be noticed.
        const core::ScoreTexts byTile = board.scores().texts();
        EXPECT_TRUE(guitest::waitFor([&] { return board.recentrePassCount() > passes; }));

        boardtest::setScore(board, c.slot, c.start);
        const int passesBefore = board.recentrePassCount();
        const consoletest::Row row = consoletest::row(*board.console().window(), c.slot);
        click(c.direction == core::PressDirection::Add ? row.add : row.subtract);
        EXPECT_EQ(board.scores().texts(), byTile);
        // ScoreTexts counts from 0, slots from 1.
        EXPECT_EQ(row.score->text(), core::fromAnsi(byTile[size_t(c.slot - 1)]));
        EXPECT_TRUE(guitest::waitFor([&] { return board.recentrePassCount() > passesBefore; }))
            << "the board's labels are placed again as after a tile press";
    }
}

TEST_F(ConsoleTest, UndoAndRedoTakeBackTheSameStepsAsTheBoardsKeys) {
    Board data(settings("3", "5"), kNames);
    BoardWindow board;
    boardtest::showWhole(board);
    board.console().open();
    const OperatorConsole& console = *board.console().window();
    const core::ScoreTexts start = board.scores().texts();

    // Console presses are undo steps like tile presses, taken back by either window.
    click(consoletest::row(console, 1).add);
    // One press on a tile between two in the console: the history has to keep the order across
    // both windows.
    boardtest::click(board, 4, 10);
    click(consoletest::row(console, 10).subtract);
    const core::ScoreTexts after = board.scores().texts();
    // From 5 with a step of 3: slot 1 goes up to 8, slots 4 and 10 down to 2.
    EXPECT_EQ(board.scores().text(1), "8");
    EXPECT_EQ(board.scores().text(4), "2");
    EXPECT_EQ(board.scores().text(10), "2");

    click(consoletest::control<QPushButton>(console, "undoButton"));
    EXPECT_EQ(board.scores().text(10), "5") << "the console's press came back";
    // Ctrl+Z on the board continues where the console's button stopped: slot 10 is back already,
    // so slot 4 is next.
    key(board.tile(3), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(board.scores().text(4), "5") << "then the tile's";
    click(consoletest::control<QPushButton>(console, "undoButton"));
    EXPECT_EQ(board.scores().texts(), start);
    EXPECT_EQ(consoleScores(console), boardScores(board));
    const int passes = board.recentrePassCount();
    click(consoletest::control<QPushButton>(console, "undoButton"));  // nothing left: nothing changes
    EXPECT_EQ(board.scores().texts(), start);
    EXPECT_TRUE(guitest::waitFor([&] { return board.recentrePassCount() > passes; }))
        << "as the board's own undo, the labels are placed again";

    click(consoletest::control<QPushButton>(console, "redoButton"));
    // The middle of the three redos comes from the keyboard in the console; together they bring
    // back 8, 2 and 2.
    key(consoletest::row(console, 5).name, Qt::Key_Y, Qt::ControlModifier);
    click(consoletest::control<QPushButton>(console, "redoButton"));
    EXPECT_EQ(board.scores().texts(), after);
    EXPECT_EQ(consoleScores(console), boardScores(board));

    // A reset from the console is one step too.
    widgets::SetNextBoxAnswer(QStringLiteral("是"));
    click(consoletest::control<QPushButton>(console, "resetButton"));
    EXPECT_EQ(board.scores().text(1), "5");
    click(consoletest::control<QPushButton>(console, "undoButton"));
    // One undo brings back the scores of all the slots, although the reset changed several of
    // them.
    EXPECT_EQ(board.scores().texts(), after);
    EXPECT_EQ(consoleScores(console), boardScores(board));
}

TEST_F(ConsoleTest, ResetAsksTheBoardsQuestionOnTheConsoleAndResetsLikeTheMenu) {
    Board data(settings("3", "5"), kNames);
    BoardWindow board;
    showMaximisedOn(board, screenAt(0));
    // 否 comes first and 是 last, so the scores checked after the loop are those of a confirmed
    // reset.
    for (const char* answer : {"否", "是"}) {
        SCOPED_TRACE(answer);
        boardtest::setScore(board, 3, "42");
        boardtest::setScore(board, 2, "17");  // hidden slots are reset too
        // Changed while the board is already running: the reset has to read the setting at that
        // moment, not use the 5 it started with. The zeros show that the text is taken over as it
        // is written.
        core::WriteSetting("chushifenzhi", "007");

        widgets::SetNextBoxAnswer(QString::fromUtf8(answer));
        menuEntry(board, "MenuReset")->trigger();
        // Takes the boxes out of the record, so the list read after the console's reset holds that
        // one alone.
        const std::vector<widgets::ShownBox> byMenu = widgets::TakeShownBoxes();
        const core::ScoreTexts afterMenu = board.scores().texts();

        // The confirmed reset has just overwritten both scores, so they are set again to give the
        // console the same situation.
        boardtest::setScore(board, 3, "42");
        boardtest::setScore(board, 2, "17");
        board.console().open();
        widgets::SetNextBoxAnswer(QString::fromUtf8(answer));
        click(consoletest::control<QPushButton>(*board.console().window(), "resetButton"));
        const std::vector<widgets::ShownBox> byConsole = widgets::TakeShownBoxes();
        EXPECT_EQ(board.scores().texts(), afterMenu);
        EXPECT_EQ(consoleScores(*board.console().window()), boardScores(board));

        ASSERT_EQ(byMenu.size(), 1u);
        ASSERT_EQ(byConsole.size(), 1u);
        EXPECT_EQ(byConsole[0].text, byMenu[0].text);
        EXPECT_EQ(byConsole[0].title, QStringLiteral("提示"));
        EXPECT_EQ(byConsole[0].title, byMenu[0].title);
        EXPECT_EQ(byConsole[0].icon, byMenu[0].icon);
        EXPECT_EQ(byConsole[0].buttons, byMenu[0].buttons);
        // The console is closed at this point of each pass, and the board itself owns the
        // question.
        EXPECT_EQ(byMenu[0].owner, &board);
        EXPECT_EQ(byConsole[0].owner, board.console().window()) << "asked on the operator's screen";
        // Closed again for the next pass; with the console open, the question from the menu would
        // belong to the console.
        board.console().close();
    }
    EXPECT_EQ(board.scores().text(3), "007");
    EXPECT_EQ(board.scores().text(2), "007");
}

// Adds a desktop folder of the test's own to the screens of ConsoleTest, so the export writes
// there and the record can be read, deleted and compared.
class ConsoleExportTest : public guitest::WithPrivateDesktop<ConsoleTest> {
protected:
    QString desktop() const { return private_->desktop(); }
    QByteArray record() const { return private_->record(); }
};

TEST_F(ConsoleExportTest, ExportWritesTheMenusRecordAndTellsItOnTheConsole) {
    Board data(settings("3", "5"), kNames);
    BoardWindow board;
    showMaximisedOn(board, screenAt(0));
    boardtest::setScore(board, 4, "-12");

    widgets::SetNextBoxAnswer(QStringLiteral("确定"));
    menuEntry(board, "MenuExport")->trigger();
    const QByteArray byMenu = record();
    const std::vector<widgets::ShownBox> menuBoxes = widgets::TakeShownBoxes();
    // Without this the console's export could fail silently and the menu's file would still be
    // found and compared with itself.
    ASSERT_TRUE(QFile::remove(private_->recordPath()));

    board.console().open();
    widgets::SetNextBoxAnswer(QStringLiteral("确定"));
    click(consoletest::control<QPushButton>(*board.console().window(), "exportButton"));
    const std::vector<widgets::ShownBox> consoleBoxes = widgets::TakeShownBoxes();
    EXPECT_EQ(record(), byMenu);
    // The record is written in the ANSI encoding with CRLF line ends, so the expected line is
    // built from the same bytes.
    EXPECT_TRUE(record().contains(QByteArray(ansi("猛虎队得分：-12").c_str()) + "\r\n"));
    ASSERT_EQ(menuBoxes.size(), 1u);
    ASSERT_EQ(consoleBoxes.size(), 1u);
    EXPECT_EQ(consoleBoxes[0].text, QStringLiteral("得分记录已成功保存到电脑桌面。"));
    EXPECT_EQ(consoleBoxes[0].text, menuBoxes[0].text);
    EXPECT_EQ(consoleBoxes[0].title, menuBoxes[0].title);
    EXPECT_EQ(consoleBoxes[0].owner, board.console().window());

    // A desktop that cannot take the record: the one failure message, on the console too.
    QFile::setPermissions(desktop(), QFile::ReadOwner | QFile::ExeOwner);
    widgets::SetNextBoxAnswer(QStringLiteral("确定"));
    click(consoletest::control<QPushButton>(*board.console().window(), "exportButton"));
    const std::vector<widgets::ShownBox> failed = widgets::TakeShownBoxes();
    // The right to write is given back before the checks, because an ASSERT that fails would leave
    // the test here and the folder could not be cleared away.
    QFile::setPermissions(desktop(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].text, QStringLiteral("保存失败。"));
    EXPECT_EQ(failed[0].owner, board.console().window());
}

TEST_F(ConsoleTest, ExitClosesTheBoardWhichAsksItsQuestionOnTheConsole) {
    Board data(settings(), kNames);
    BoardWindow board;
    showMaximisedOn(board, screenAt(0));
    board.console().open();
    // A score that differs from the start, to show that a refused exit loses nothing.
    boardtest::setScore(board, 5, "99");

    widgets::SetNextBoxAnswer(QStringLiteral("否"));
    click(consoletest::control<QPushButton>(*board.console().window(), "exitButton"));
    std::vector<widgets::ShownBox> boxes = widgets::TakeShownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("程序即将关闭退出！点\"是\"退出程序，点\"否\"返回程序！"));
    EXPECT_EQ(boxes[0].owner, board.console().window());
    EXPECT_TRUE(board.isVisible());
    // After 否 both windows have to be as they were; the console must not close ahead of the
    // answer.
    EXPECT_TRUE(board.console().isOpen());
    EXPECT_EQ(board.scores().text(5), "99");

    // The board's own close is the same question.
    widgets::SetNextBoxAnswer(QStringLiteral("否"));
    // Closing the window and pressing the console's button lead to one question, not two: a single
    // box is expected here as well.
    board.close();
    boxes = widgets::TakeShownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("程序即将关闭退出！点\"是\"退出程序，点\"否\"返回程序！"));
    EXPECT_EQ(boxes[0].owner, board.console().window());
}

TEST_F(ConsoleTest, ExitWithYesEndsTheProgramWhileTheConsoleIsOpen) {
    Board data(settings(), kNames);
    BoardWindow board;
    showMaximisedOn(board, screenAt(0));
    board.console().open();
    widgets::SetNextBoxAnswer(QStringLiteral("是"));
    // The click has to happen inside the event loop, which starts two lines below. The timer
    // belongs to the board, so it cannot fire once the board is gone.
    QTimer::singleShot(50, &board, [&] { consoletest::control<QPushButton>(*board.console().window(), "exitButton")->click(); });
    guitest::Watchdog watchdog;
    // exec() returns once the program ends, and 0 means it ended normally. An open console must
    // not keep the loop alive after the board has closed.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(board.isVisible());
    EXPECT_FALSE(board.console().window()->isVisible());
}

// A settings dialog that notes where it was shown and closes itself.
class NotingDialog : public QDialog {
public:
    // QPointers, because the test reads them after the dialog has closed; one becomes null if its
    // window or screen has been destroyed since.
    QPointer<QWindow> shownOver;
    QPointer<QScreen> shownOn;
    bool wasModal = false;
    int shown = 0;

protected:
    void showEvent(QShowEvent* event) override {
        // The base class goes first, then the place is noted. By the time of a show event the
        // native window exists, so windowHandle() can be asked for its transient parent.
        QDialog::showEvent(event);
        ++shown;
        shownOver = windowHandle()->transientParent();
        shownOn = screen();
        wasModal = QApplication::activeModalWidget() == this || isModal();
        // Closing waits for the next turn of the event loop, when the showing is complete. Without
        // it the modal dialog would wait for an operator and the click that opened it would not
        // return.
        QTimer::singleShot(0, this, [this] { reject(); });
    }
};

TEST_F(ConsoleTest, SettingsShowTheBoardsDialogModallyOnTheConsolesScreen) {
    Board data(settings(), kNames);
    BoardWindow board;
    auto dialog = std::make_unique<NotingDialog>();  // the test's own, no child of either window
    // The menu is given a plain pointer; the dialog stays the property of the test.
    board.menu().setSettingsDialog(dialog.get());
    showMaximisedOn(board, screenAt(0));

    board.console().open();
    // The board has to be on the other screen before the dialog opens, or the check of the
    // dialog's screen could not tell the console's from the board's.
    ASSERT_TRUE(guitest::waitFor([&] { return fullScreenOn(board, screenAt(1)); }));
    click(consoletest::control<QPushButton>(*board.console().window(), "settingsButton"));
    // The dialog closes itself, so when the click returns it has been shown exactly once and its
    // notes can be read.
    EXPECT_EQ(dialog->shown, 1);
    EXPECT_TRUE(dialog->wasModal);
    EXPECT_EQ(dialog->shownOver, board.console().window()->windowHandle()) << "kept above the console";
    EXPECT_EQ(dialog->shownOn, screenAt(0)) << "on the console's screen, not the board's";
    EXPECT_EQ(dialog->parentWidget(), nullptr) << "nothing re-parents it";

    board.console().close();
    EXPECT_EQ(dialog->parentWidget(), nullptr);
    ASSERT_TRUE(guitest::waitFor([&] { return maximisedOn(board, screenAt(0)); }));
    menuEntry(board, "MenuSettings")->trigger();
    EXPECT_EQ(dialog->shown, 2);
    // The same dialog, opened from the menu with the console closed, now stands over the board:
    // the owner is chosen anew at each opening.
    EXPECT_EQ(dialog->shownOver, board.windowHandle());
    EXPECT_EQ(dialog->shownOn, screenAt(0));
    EXPECT_EQ(dialog->parentWidget(), nullptr);
}

TEST_F(ConsoleTest, FitScreenInTheDialogOpenedFromTheConsoleFitsTheBoardsScreen) {
    Board data(settings(), kNames);
    BoardWindow board;
    SettingsDialog dialog;  // as the program holds it: no parent, shown over whoever opens it
    // The opener receives two separate things: the window to show the dialog over and the screen
    // the board is on. Fitting to the dialog's own screen would give the wrong grid here.
    board.menu().setSettingsOpener([&](QWidget* owner, QScreen* boardScreen) { dialog.openOver(owner, boardScreen); });
    showMaximisedOn(board, screenAt(0));
    board.console().open();
    ASSERT_TRUE(guitest::waitFor([&] { return fullScreenOn(board, screenAt(1)); }));

    // Starts as zeros, so if the timer below never ran, the width check would fail.
    struct { int left, top, width, height, gap, rowGap; } grid{};
    QPointer<QScreen> shownOn;
    // Set up before the click, because the click does not return while the dialog is open; the
    // function runs inside the dialog's own event loop. It reads the fields before it rejects the
    // dialog, whose changes are then dropped.
    QTimer::singleShot(0, &dialog, [&] {
        shownOn = dialog.screen();
        const dialogtest::Controls c(dialog);
        c.fitToScreenButton->click();
        grid = {c.firstTileLeft->value(), c.firstTileTop->value(), c.tileWidth->value(),
                c.tileHeight->value(), c.columnGap->value(), c.rowGap->value()};
        dialog.reject();
    });
    guitest::Watchdog watchdog;
    click(consoletest::control<QPushButton>(*board.console().window(), "settingsButton"));
    EXPECT_EQ(shownOn, screenAt(0)) << "the dialog comes up on the console's screen";
    // The projector is 1920 x 1080, the console's screen 1600 x 900: the two rows of five span
    // the projector's width with even side margins, which the console's screen could not hold.
    const QSize projector = kProjector.size();
    // The right edge of the last column: five tiles and the four gaps between them. With left 20,
    // width 360 and gap 20 it would be 20 + 1800 + 80 = 1900, which leaves 20 pixels on the right,
    // as on the left.
    const int right = grid.left + 5 * grid.width + 4 * grid.gap;
    EXPECT_GT(grid.width, 0);
    // Beyond 1600 the grid cannot have been fitted to the laptop's screen; the height is tested in
    // the same way below, against 900.
    EXPECT_GT(right, kLaptop.width());
    EXPECT_LE(right, projector.width());
    // The right margin less the left one; up to 5 pixels of difference are accepted, since
    // positions and widths are whole pixels.
    EXPECT_LE(std::abs(projector.width() - right - grid.left), 5) << "left " << grid.left << ", right " << right;
    EXPECT_LE(grid.top + 2 * grid.height + grid.rowGap, projector.height());
    EXPECT_GT(grid.top + 2 * grid.height + grid.rowGap, kLaptop.height());
}

TEST_F(ConsoleTest, ConsoleAndBoardShowTheSameScoresAfterPressesResetsAndRestores) {
    Board data(settings("2", "10"), kNames);
    BoardWindow board;
    boardtest::showWhole(board);
    board.console().open();
    const OperatorConsole& console = *board.console().window();
    EXPECT_EQ(consoleScores(console), boardScores(board));

    // The steps build on each other and reach the scores by different ways: tile, console, a score
    // put in place directly, and the menu. After each one the two windows are compared.
    const struct { const char* what; std::function<void()> act; } steps[] = {
        {"tile press", [&] { boardtest::click(board, 4, board.tile(4)->width() - 10); }},
        {"console +", [&] { consoletest::row(console, 9).add->click(); }},
        {"console -", [&] { consoletest::row(console, 1).subtract->click(); }},
        {"tile press left", [&] { boardtest::click(board, 9, 10); }},
        {"restore", [&] { boardtest::setScore(board, 10, "123"); }},
        {"reset", [&] {
             widgets::SetNextBoxAnswer(QStringLiteral("是"));
             menuEntry(board, "MenuReset")->trigger();
         }},
        {"console + after reset", [&] { consoletest::row(console, 3).add->click(); }},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(consoleScores(console), boardScores(board)) << step.what;
    }
    // The reset sets 10, and the press after it adds 2.
    EXPECT_EQ(consoletest::row(console, 3).score->text(), "12");
    // Slot 9 went to 12 and back to 10 before the reset, and its score was not touched after it.
    EXPECT_EQ(consoletest::row(console, 9).score->text(), "10");
}

TEST_F(ConsoleTest, TheSelectedTeamIsMarkedAndTheBoardsKeysWorkInTheConsole) {
    Board data(settings("3", "5"), kNames);
    BoardWindow board;
    showMaximisedOn(board, screenAt(0));
    board.console().open();
    const OperatorConsole& console = *board.console().window();
    EXPECT_EQ(console.markedSlot(), 0);
    // The label of row 1 receives the keys throughout, so the result cannot come from the row that
    // has the focus: it is the selected slot that counts.
    QWidget* inConsole = consoletest::row(console, 1).name;

    key(inConsole, Qt::Key_3);
    EXPECT_EQ(board.selection().slot(), 3);
    EXPECT_EQ(console.markedSlot(), 3);
    EXPECT_EQ(consoletest::row(console, 3).mark->text(), QStringLiteral("▶"));
    // The mark is text in a label of its own, so the rows that are not selected hold an empty one.
    EXPECT_TRUE(consoletest::row(console, 1).mark->text().isEmpty());

    // The same key on either window is the same press.
    const struct { const char* what; QWidget* target; Qt::Key k; int slot; const char* score; } keys[] = {
        {"+ in the console", inConsole, Qt::Key_Plus, 3, "8"},
        {"+ on the board", board.tile(9), Qt::Key_Plus, 3, "11"},
        {"- in the console", consoletest::row(console, 6).add, Qt::Key_Minus, 3, "8"},
        {"Right in the console", inConsole, Qt::Key_Right, 4, "5"},  // the next shown slot
        {"Down in the console", inConsole, Qt::Key_Down, 4, "2"},
        {"6 on the board", board.tile(1), Qt::Key_6, 6, "5"},
        {"Left in the console", inConsole, Qt::Key_Left, 5, "5"},
    };
    // The keys are pressed in turn and their effects add up. Slot 3 goes 5, 8, 11, 8; Right moves
    // on to slot 4, still at 5, and Down takes it to 2; 6 selects slot 6, and Left goes from there
    // to slot 5.
    for (const auto& k : keys) {
        key(k.target, k.k);
        EXPECT_EQ(board.selection().slot(), k.slot) << k.what;
        EXPECT_EQ(console.markedSlot(), k.slot) << k.what;
        EXPECT_EQ(board.scores().text(k.slot), k.score) << k.what;
        EXPECT_EQ(consoleScores(console), boardScores(board)) << k.what;
    }

    key(inConsole, Qt::Key_Escape);
    // Escape clears the selection, and 0 stands for none on the board as in the console.
    EXPECT_EQ(board.selection().slot(), 0);
    EXPECT_EQ(console.markedSlot(), 0);
    EXPECT_TRUE(consoletest::row(console, 5).mark->text().isEmpty());

    // A press on a row selects its team.
    boardtest::send(consoletest::row(console, 8).name, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
    EXPECT_EQ(board.selection().slot(), 8);
    EXPECT_EQ(console.markedSlot(), 8);
    click(consoletest::row(console, 1).add);
    EXPECT_EQ(board.selection().slot(), 8) << "a row's own button scores its row and keeps the selection";
    EXPECT_EQ(board.scores().text(1), "8");
}

// --- screens coming and going -------------------------------------------------------------

TEST_F(ConsoleTest, UnpluggingTheBoardsScreenBringsItBackMaximisedWithItsScores) {
    for (bool withConsole : {true, false}) {
        SCOPED_TRACE(withConsole ? "console open" : "no console");
        // The pass before this one has taken the projector away, so it is plugged in again.
        setScreens({kLaptop, kProjector});
        Board data(settings("3", "5"), kNames);
        BoardWindow board;
        if (withConsole) {
            showMaximisedOn(board, screenAt(0));
            board.console().open();
            ASSERT_TRUE(guitest::waitFor([&] { return fullScreenOn(board, screenAt(1)); }));
        } else {
            // Without a console the board is maximised on the projector from the start; with one
            // it is there in full screen. Both have to end up maximised on the laptop.
            showMaximisedOn(board, screenAt(1));
        }
        boardtest::setScore(board, 6, "77");
        boardtest::click(board, 1, board.tile(1)->width() - 10);
        // Taken just before the screen goes; slot 6 is at 77 and slot 1 one press above its start.
        const core::ScoreTexts scores = board.scores().texts();

        setScreens({kLaptop});
        // The board comes back by itself, without a click or a key, some events after the screen
        // has gone.
        ASSERT_TRUE(guitest::waitFor([&] { return maximisedOn(board, screenAt(0)); }))
            << "board on " << board.screen()->name().toStdString() << ", state " << int(board.windowState())
            << " at " << board.geometry().x() << "," << board.geometry().y();
        EXPECT_TRUE(board.isVisible());
        EXPECT_EQ(board.scores().texts(), scores);
        // The label is read as well as the scores: the window must still show them after the move.
        EXPECT_EQ(board.scoreLabel(6)->text(), "77");
        if (withConsole) {
            OperatorConsole* console = board.console().window();
            EXPECT_TRUE(board.console().isOpen());
            EXPECT_TRUE(console->isVisible());
            EXPECT_EQ(console->screen(), screenAt(0));
            // On two screens the console needed no tie to the board; now it would vanish behind
            // the maximised window without one.
            EXPECT_EQ(console->windowHandle()->transientParent(), board.windowHandle())
                << "sharing the screen, the console keeps above the board";
            EXPECT_EQ(consoleScores(*console), boardScores(board));
            // The board has already come home, so closing the console must not move it again or
            // try to reach the lost screen.
            console->close();
            QApplication::processEvents();
            EXPECT_TRUE(maximisedOn(board, screenAt(0)));
        }
    }
}

TEST_F(ConsoleTest, UnpluggingTheConsolesScreenBringsTheConsoleOverTheBoard) {
    Board data(settings(), kNames);
    BoardWindow board;
    showMaximisedOn(board, screenAt(1));
    board.console().open();  // the console on the projector's screen, the board on the laptop's
    // The board began on the projector, so the console opens there and sends the board to the
    // laptop, the reverse of the usual arrangement.
    ASSERT_TRUE(guitest::waitFor([&] { return fullScreenOn(board, screenAt(0)); }));
    OperatorConsole* console = board.console().window();
    ASSERT_EQ(console->screen(), screenAt(1));

    // This removes the screen that holds the console and is also the one the board would return
    // to.
    setScreens({kLaptop});
    QApplication::processEvents();
    EXPECT_TRUE(console->isVisible());
    EXPECT_EQ(console->screen(), screenAt(0));
    // Wholly on the remaining screen, frame included: its old position, right of x = 1600, would
    // be out of reach.
    EXPECT_TRUE(screenAt(0)->availableGeometry().contains(console->frameGeometry()));
    EXPECT_EQ(console->windowHandle()->transientParent(), board.windowHandle());
    EXPECT_TRUE(fullScreenOn(board, screenAt(0))) << "the board's screen stayed: it is left as it is";

    console->close();
    // The place to return to was on the projector. With that gone, the board just leaves full
    // screen and stays on the laptop.
    ASSERT_TRUE(guitest::waitFor([&] { return maximisedOn(board, screenAt(0)); }))
        << "its old screen gone, the board comes back maximised where it is";
}

TEST_F(ConsoleTest, AddingAScreenMovesNothing) {
    setScreens({kLaptop});
    Board data(settings(), kNames);
    BoardWindow board;
    showMaximisedOn(board, screenAt(0));
    board.console().open();
    OperatorConsole* console = board.console().window();
    ASSERT_TRUE(guitest::waitFor([&] { return console->windowHandle() && console->windowHandle()->isExposed(); }));
    // Both places are noted after the console is really on the screen, so its own opening is not
    // mistaken for a move.
    const QRect boardPlace = board.geometry(), consolePlace = console->geometry();

    setScreens({kLaptop, kProjector});
    // Whatever would react to the new screen gets its turn before the places are compared.
    QApplication::processEvents();
    EXPECT_TRUE(maximisedOn(board, screenAt(0)));
    EXPECT_EQ(board.geometry(), boardPlace);
    EXPECT_EQ(console->screen(), screenAt(0));
    EXPECT_EQ(console->geometry(), consolePlace);

    // Until the operator asks: closing and opening again uses the new screen.
    board.console().close();
    // The screens are counted at the opening, so the board now goes to the projector.
    board.console().open();
    EXPECT_TRUE(guitest::waitFor([&] { return fullScreenOn(board, screenAt(1)); }));
}

}  // namespace

// --- names of markup --------------------------------------------------------------------------

TEST_F(ConsoleTest, NamesOfMarkupAreShownAsTypedOnTheBoardTheConsoleAndInBoxes) {
    // Tags, an entity, both mixed with a bare "&", an image, and a plain name for comparison. The
    // last five slots are empty and have no row.
    const std::vector<const char*> names = {"<h1>A</h1>", "&lt;C&gt;", "<b>粗</b> & <i>斜</i>", "<img src=x>", "普通队",
                                            "", "", "", "", ""};
    Board data(settings(), names);
    BoardWindow board;
    showMaximisedOn(board, screenAt(0));
    board.console().open();
    const OperatorConsole& console = *board.console().window();
    for (int slot = 1; slot <= 5; ++slot) {
        const QString typed = QString::fromUtf8(names[size_t(slot - 1)]);
        SCOPED_TRACE(names[size_t(slot - 1)]);
        QLabel* name = consoletest::row(console, slot).name;
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), typed);
        // As drawn: a label that took "<h1>A</h1>" as markup would be as wide as one big "A",
        // one that took "&lt;C&gt;" as wide as "<C>".
        EXPECT_GE(name->sizeHint().width(), QFontMetrics(name->font()).horizontalAdvance(typed)) << "console row";
        widgets::AALabel* label = board.nameLabel(slot);
        EXPECT_EQ(core::fromAnsi(label->text()), typed);
        // The board's label is a class of its own, so it is measured with the font it draws with.
        EXPECT_GE(label->textSize().width(), QFontMetrics(label->drawingFont()).horizontalAdvance(typed)) << "board";
    }
    // A box that names a team shows the name as typed.
    widgets::SetNextBoxAnswer(QStringLiteral("确定"));
    widgets::ShowMessage(board.boxOwner(), core::fromAnsi(board.nameLabel(1)->text()));
    const std::vector<widgets::ShownBox> shown = widgets::TakeShownBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QString::fromUtf8(names[0]));
    // With automatic detection Qt would take a text like "<h1>A</h1>" for rich text; plain text
    // has to be asked for.
    EXPECT_EQ(shown[0].format, Qt::PlainText);
}
