// The board with zidong_shiying=1: laid out over the screen it is on, at start and after a
// move to another screen or a change of the screen's size; with the key absent or 0 the
// designed places.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>

#include "board/boardconsole.h"
#include "board_common.h"
#include "core/fit.h"
#include "support/screens.h"

using boardtest::Board;

namespace {

// The tests replace the simulated screens of the whole process, so TearDown puts the starting ones
// back, also after a failed ASSERT. Otherwise the next test would begin on the screens of the last
// one.
class BoardAutoLayout : public ::testing::Test {
protected:
    void SetUp() override { guitest::startingConfiguration(); }
    void TearDown() override { guitest::setConfiguration(guitest::startingConfiguration()); }
};

// Gives a null pointer for an index without a screen, because QList::value does not fail on a bad
// index.
QScreen* screenAt(int index) { return QGuiApplication::screens().value(index); }

// The map holds bare pointers, so the text passed in must outlive the map; the callers pass
// literals. A null pointer stands for the absent key.
std::map<std::string, const char*> settings(const char* autoLayout) {
    auto values = boardtest::workedSettings();
    values["zidong_shiying"] = autoLayout;
    return values;
}

// Six teams: slots 3, 5, 7 and 9 without one.
const std::vector<const char*> kSix = {"星火队", "雄鹰队", "", "猛虎队", " ", "凌云队", "", "智慧队", "", "探索队"};
// A slot is its index in kSix plus one. Slot 5 holds a single blank, which counts as no team just
// like an empty name.
constexpr int kShownOfSix[] = {1, 2, 4, 6, 8, 10};

// True once the window is exposed on the wanted screen, fills its width and has no re-centring or
// label sizing outstanding. Measuring earlier could catch a layout made for the previous size. The
// 8 pixels leave room for a window frame.
bool settled(BoardWindow& board, QScreen* screen) {
    return board.screen() == screen && board.windowHandle() && board.windowHandle()->isExposed() &&
           screen->availableGeometry().contains(board.geometry()) &&
           board.width() >= screen->availableGeometry().width() - 8 && !board.recentrePending() &&
           !board.nameLabel(1)->sizePending();
}

void showMaximisedOn(BoardWindow& board, QScreen* screen) {
    putOnScreen(&board, screen);
    board.showMaximized();
    // ASSERT leaves only this helper, so after a timeout the calling test goes on and its own
    // checks run on a board that has not settled.
    ASSERT_TRUE(guitest::waitFor([&] { return settled(board, screen); }))
        << board.geometry().width() << "x" << board.geometry().height();
    QApplication::processEvents();
}

// The shown teams' tiles fill the client area evenly, in slot order, with everything inside.
void expectLaidOut(BoardWindow& board, const std::vector<int>& shown) {
    const QSize client = board.size();
    // Starts empty and grows by each shown tile, so at the end it is the smallest rectangle around
    // all of them.
    QRect grid;
    std::vector<QRect> tiles;
    for (int slot = 1; slot <= 10; ++slot) {
        const bool isShown = std::find(shown.begin(), shown.end(), slot) != shown.end();
        EXPECT_EQ(board.tile(slot)->isVisible(), isShown) << "slot " << slot;
        if (!isShown) continue;
        const QRect tile = board.tile(slot)->geometry();
        EXPECT_TRUE(QRect(QPoint(), client).contains(tile)) << "slot " << slot;
        for (const QRect& other : tiles) EXPECT_FALSE(other.intersects(tile)) << "slot " << slot;
        if (!tiles.empty()) {
            const QRect& before = tiles.back();
            // Reading order: a tile is either in a lower row than the one before or in the same
            // row and wholly to its right.
            EXPECT_TRUE(tile.top() > before.top() || (tile.top() == before.top() && tile.left() > before.right()))
                << "slot " << slot << " follows the one before";
        }
        tiles.push_back(tile);
        grid |= tile;
        for (widgets::AALabel* label : {board.nameLabel(slot), board.scoreLabel(slot)}) {
            EXPECT_TRUE(tile.contains(label->geometry())) << "slot " << slot << " " << label->objectName().toStdString();
            EXPECT_GE(label->drawnSize(), core::kSmallestFitFontSize);
        }
    }
    // QRect::right() is the last column inside, hence the extra 1: in a client 1920 wide, a grid
    // from 64 to 1855 has 64 on the left and 1920 - 1 - 1855 = 64 on the right. One pixel of
    // difference is allowed for an odd remainder.
    EXPECT_LE(std::abs(grid.left() - (client.width() - 1 - grid.right())), 1) << "even margins left and right";
    // Spanning 70 percent in one direction is enough, since the shape of the screen may limit the
    // other. On 1920 x 1080 that is a width of 1344 or a height of 756; multiplying by 10 keeps it
    // in whole numbers.
    EXPECT_TRUE(grid.width() * 10 >= client.width() * 7 || grid.height() * 10 >= client.height() * 7)
        << "the grid spans " << grid.width() << "x" << grid.height() << " of " << client.width() << "x" << client.height();
    const QRect title = board.titleLabel()->geometry();
    EXPECT_LE(title.bottom(), grid.top()) << "the title above the tiles";
    EXPECT_LE(std::abs(title.center().x() - client.width() / 2), 2) << "the title centred";
    auto* scroll = board.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
}

TEST_F(BoardAutoLayout, OnEveryScreenSizeTheShownTeamsFillTheScreen) {
    const QSize screens[] = {{1024, 768}, {1280, 1024}, {1366, 768}, {1920, 1080}, {2560, 1080}, {3840, 2160}};
    for (const QSize& size : screens)
        for (bool six : {false, true}) {
            SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()) + (six ? ", six teams" : ", ten teams"));
            // The screens are set before the board is made, so that it starts on the size under
            // test.
            guitest::setScreens({QRect(QPoint(), size)});
            Board data(settings("1"), six ? kSix : std::vector<const char*>{"星火队", "雄鹰队", "飞龙队", "猛虎队", "蛟龙队",
                                                                          "凌云队", "启航队", "智慧队", "先锋队", "探索队"});
            BoardWindow board;
            showMaximisedOn(board, screenAt(0));
            std::vector<int> shown;
            if (six) shown.assign(std::begin(kShownOfSix), std::end(kShownOfSix));
            else for (int slot = 1; slot <= 10; ++slot) shown.push_back(slot);
            expectLaidOut(board, shown);
        }
}

TEST_F(BoardAutoLayout, AMoveToAnotherScreenAndAScreenSizeChangeLayItOutAgain) {
    guitest::setScreens({QRect(0, 0, 1366, 768), QRect(1366, 0, 1920, 1080)});
    Board data(settings("1"), kSix);
    BoardWindow board;
    const std::vector<int> shown(std::begin(kShownOfSix), std::end(kShownOfSix));
    showMaximisedOn(board, screenAt(0));
    expectLaidOut(board, shown);
    // Copied before the move, because the tile is given a new size on the second screen.
    const QSize laptopTile = board.tile(1)->size();

    showMaximisedOn(board, screenAt(1));
    expectLaidOut(board, shown);
    EXPECT_GT(board.tile(1)->width(), laptopTile.width()) << "larger tiles on the larger screen";

    // The projector's resolution changed under the board.
    guitest::setScreens({QRect(0, 0, 1366, 768), QRect(1366, 0, 1024, 768)});
    // Nothing moves or shows the board again here, so it has to follow the new size by itself. The
    // wait cannot end early: a board still 1920 wide does not fit in the 1024 of the changed
    // screen. The screen is looked up afresh on each try.
    ASSERT_TRUE(guitest::waitFor([&] { return settled(board, screenAt(1)); }));
    QApplication::processEvents();
    expectLaidOut(board, shown);
}

TEST_F(BoardAutoLayout, AbsentOrZeroKeepsTheDesignedPlaces) {
    guitest::setScreens({QRect(0, 0, 1920, 1080)});
    std::vector<QRect> designed;
    // Only 1 is tested as switching the layout on; a word such as yes must give the same places as
    // 0 and as no key.
    for (const char* value : {static_cast<const char*>(nullptr), "0", "yes"}) {
        SCOPED_TRACE(value ? value : "absent");
        Board data(settings(value), kSix);
        BoardWindow board;
        showMaximisedOn(board, screenAt(0));
        std::vector<QRect> places;
        for (int slot = 1; slot <= 10; ++slot) places.push_back(board.tile(slot)->geometry());
        // The first pass, with the key absent, sets the places that the other two are compared
        // with.
        if (designed.empty()) designed = places;
        EXPECT_EQ(places, designed);
        EXPECT_EQ(board.tile(1)->geometry(), QRect(64, 106, 192, 262)) << "the worked grid";
        // Slot 6 opens the second row at 106 + 262 + 23 = 391. It stays there although slots 3 and
        // 5 have no team, where the automatic layout would close the gaps.
        EXPECT_EQ(board.tile(6)->geometry().topLeft(), QPoint(64, 106 + 262 + 23)) << "slots keep their grid places";
        // The label is drawn at the size from the settings and not fitted to the screen.
        EXPECT_EQ(board.nameLabel(1)->drawnSize(), 30);
    }
}

}  // namespace
