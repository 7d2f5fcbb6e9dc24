/*
 * Lays boards out with LayOutBoard and checks mainly what must hold between the tiles, rather than
 * fixed coordinates. The first test walks six screens, four pictures and one to ten teams, 240
 * layouts, and looks at overlap, margins, proportions and font sizes. The other tests pin rows and
 * columns for chosen boards, the centring of a short last row, and the result for no teams. Tiles
 * become QRect first, so that unions and intersections do the geometry.
 */
#include <gtest/gtest.h>

#include <QRect>
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "core/autolayout.h"
#include "core/placement.h"

using namespace core;

namespace {

struct Size { int width, height; };

const Size kScreens[] = {{1024, 768}, {1280, 1024}, {1366, 768}, {1920, 1080}, {2560, 1080}, {3840, 2160}};
// The shipped tile (tall), a square, a wide and a very tall picture.
const Size kPictures[] = {{192, 262}, {300, 300}, {400, 225}, {300, 900}};

// QRect counts its right and bottom edges as the last pixel inside: left 10 and width 100 give
// right 109. Hence the "- 1" in the margin sums below.
QRect rectOf(const TileRect& t) { return QRect(t.left, t.top, t.width, t.height); }

TEST(AutoLayout, EveryTeamCountOnEveryScreenFitsEvenlyWithoutOverlapAndReadable) {
    for (const Size& screen : kScreens)
        for (const Size& picture : kPictures)
            for (int teams = 1; teams <= 10; ++teams) {
                SCOPED_TRACE(std::to_string(teams) + " teams on " + std::to_string(screen.width) + "x" +
                             std::to_string(screen.height) + ", picture " + std::to_string(picture.width) + "x" +
                             std::to_string(picture.height));
                // Takes the place of a real font measure: six times 5/8 of the pixel height at 96
                // dpi. 48 points are 64 pixels, so 240 wide. Integer division makes the order of
                // the factors matter.
                const auto widest = [](int points) { return points * 6 * 96 / 72 * 5 / 8; };
                const AutoLayout l = LayOutBoard({screen.width, screen.height, picture.width, picture.height, teams, widest});
                ASSERT_EQ(int(l.tiles.size()), teams);
                // The second half rules out an empty row: 7 teams in 2x4 pass as 4 < 7, while 3x4
                // would fail as 8 is not below 7.
                EXPECT_EQ(l.rows * l.columns >= teams && (l.rows - 1) * l.columns < teams, true) << l.rows << "x" << l.columns;
                const QRect whole(0, 0, screen.width, screen.height);
                const int titleBottom = l.titleTop + LineHeight(l.titleSize);
                QRect grid;
                std::set<int> widths, heights;
                for (size_t i = 0; i < l.tiles.size(); ++i) {
                    const QRect r = rectOf(l.tiles[i]);
                    EXPECT_TRUE(whole.contains(r)) << "tile " << i + 1;
                    EXPECT_GE(r.top(), titleBottom) << "below the title";
                    for (size_t j = i + 1; j < l.tiles.size(); ++j) EXPECT_FALSE(r.intersects(rectOf(l.tiles[j]))) << i + 1 << " and " << j + 1;
                    // A null QRect united with another gives the other, so the union starts at the
                    // first tile and not at the origin.
                    grid |= r;
                    widths.insert(r.width());
                    heights.insert(r.height());
                }
                EXPECT_EQ(widths.size(), 1u);
                EXPECT_EQ(heights.size(), 1u);
                // Even margins: left and right alike, and every row centred.
                EXPECT_LE(std::abs(grid.left() - (screen.width - 1 - grid.right())), 1);
                for (int row = 0; row < l.rows; ++row) {
                    QRect line;
                    // The last row may be short: 7 teams in 4 columns leave indexes 4 to 6 for row
                    // 1.
                    for (int i = row * l.columns; i < std::min(teams, (row + 1) * l.columns); ++i) line |= rectOf(l.tiles[size_t(i)]);
                    // One pixel of difference is allowed, since an odd remainder cannot be halved:
                    // 365 spare pixels split into 182 and 183.
                    EXPECT_LE(std::abs(line.left() - (screen.width - 1 - line.right())), 1) << "row " << row + 1;
                }
                const int below = screen.height - 1 - grid.bottom(), above = grid.top() - titleBottom;
                EXPECT_GE(below, 0);
                EXPECT_GE(above, 0);
                // The grid fills the screen one way or the other.
                EXPECT_TRUE(grid.width() * 10 >= screen.width * 7 || grid.height() * 10 >= (screen.height - titleBottom) * 7)
                    << "grid " << grid.width() << "x" << grid.height();
                if (!l.pictureStretched) {
                    // Cross-multiplied, so that no division rounds. A 300x409 tile for a 192x262
                    // picture gives 78600 against 78528, 72 apart where 524 is allowed.
                    const long long crossed = std::llabs(1LL * widths.begin().operator*() * picture.height -
                                                         1LL * heights.begin().operator*() * picture.width);
                    EXPECT_LE(crossed, 2LL * std::max(picture.width, picture.height)) << "the picture's proportions";
                }
                // Fonts: never below 12, and fitting their tile.
                const int w = *widths.begin(), h = *heights.begin();
                for (int size : {l.titleSize, l.nameSize, l.scoreSize}) EXPECT_GE(size, kSmallestFitFontSize);
                const int scoreTop = ScoreRowTop(0, h, 46);
                EXPECT_LE(NameRowTop(0) + LineHeight(l.nameSize), scoreTop) << "the name above the score row";
                EXPECT_LE(scoreTop + LineHeight(l.scoreSize), h) << "the score inside the tile";
                EXPECT_LE(widest(l.scoreSize), w) << "the widest score across the tile";
                // The name's size is bounded by the tile's width at 30 to 192, plus one for
                // rounding: a tile 384 wide allows 61.
                EXPECT_LE(l.nameSize, w * 30 / 192 + 1);
            }
}

TEST(AutoLayout, RowsAndColumnsFollowTheTeamsAndTheScreen) {
    const struct { Size screen; Size picture; int teams, rows, columns; } cases[] = {
        {{1920, 1080}, {192, 262}, 2, 1, 2},
        {{1920, 1080}, {192, 262}, 3, 1, 3},
        {{1920, 1080}, {192, 262}, 6, 2, 3},
        {{1920, 1080}, {192, 262}, 8, 2, 4},
        {{1920, 1080}, {192, 262}, 10, 2, 5},
        {{1920, 1080}, {300, 300}, 4, 2, 2},
        {{1024, 768}, {300, 300}, 10, 3, 4},   // more rows on 4:3
        {{1280, 1024}, {300, 300}, 10, 3, 4},
        {{2560, 1080}, {192, 262}, 10, 2, 5},
        {{1920, 1080}, {192, 262}, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.teams) + " on " + std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        // The empty last member passes no text measure; this test compares just rows and columns.
        const AutoLayout l = LayOutBoard({c.screen.width, c.screen.height, c.picture.width, c.picture.height, c.teams, {}});
        EXPECT_EQ(l.rows, c.rows);
        EXPECT_EQ(l.columns, c.columns);
    }
}

TEST(AutoLayout, ALastRowWithFewerTeamsIsCentredUnderTheOthers) {
    const AutoLayout l = LayOutBoard({1920, 1080, 192, 262, 7, {}});
    ASSERT_EQ(l.rows, 2);
    ASSERT_EQ(l.columns, 4);
    // Tiles come row by row: indexes 0 and 3 are the ends of the full row, 4 and 6 those of the
    // short one.
    const QRect first = rectOf(l.tiles[0]) | rectOf(l.tiles[3]);
    const QRect last = rectOf(l.tiles[4]) | rectOf(l.tiles[6]);
    EXPECT_EQ(first.center().x(), last.center().x());
    EXPECT_GT(last.left(), first.left());
}

TEST(AutoLayout, NoTeamsGiveNoTiles) {
    const AutoLayout l = LayOutBoard({1920, 1080, 192, 262, 0, {}});
    EXPECT_TRUE(l.tiles.empty());
    // Font sizes must be usable even without a tile to fit them to.
    EXPECT_GE(l.nameSize, kSmallestFitFontSize);
}

}  // namespace
