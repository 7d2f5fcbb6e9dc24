#include <gtest/gtest.h>

#include <QRect>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/fit.h"
#include "core/placement.h"

using namespace core;

namespace {

struct Size { int width, height; };

const Size kScreens[] = {{1280, 720}, {1366, 768}, {1920, 1080}, {3840, 2160}};
// The shipped tile, square, landscape and portrait pictures, a wide one and a tall one.
const Size kPictures[] = {{192, 262}, {300, 300}, {400, 300}, {300, 400},
                          {1600, 900}, {900, 1600}, {600, 300}, {512, 1024}};

// The ten tiles as the board places them from the fitted values.
std::vector<QRect> tiles(const Fit& f) {
    std::vector<QRect> rects;
    for (int slot = 1; slot <= 10; ++slot) {
        const Point p = TilePlace(slot, f.left, f.top, f.tileWidth, f.tileHeight, f.columnGap, f.rowGap);
        rects.emplace_back(p.x, p.y, f.tileWidth, f.tileHeight);
    }
    return rects;
}

void expectFits(const Size& screen, const Size& picture, int titleTop) {
    const std::string what = std::to_string(screen.width) + "x" + std::to_string(screen.height) + ", picture " +
                             std::to_string(picture.width) + "x" + std::to_string(picture.height) + ", title at " +
                             std::to_string(titleTop);
    SCOPED_TRACE(what);
    const Fit f = FitToScreen({screen.width, screen.height, picture.width, picture.height, titleTop});
    for (int value : {f.tileWidth, f.tileHeight, f.columnGap, f.rowGap, f.left, f.top, f.titleSize, f.nameSize,
                      f.scoreSize}) {
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 1000);
    }
    EXPECT_GT(f.titleSize, 0);
    EXPECT_GT(f.nameSize, 0);
    EXPECT_GT(f.scoreSize, 0);

    const std::vector<QRect> rects = tiles(f);
    const QRect whole(0, 0, screen.width, screen.height);
    QRect grid;
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_TRUE(whole.contains(rects[i])) << "tile " << i + 1;
        for (size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(rects[i].intersects(rects[j])) << i + 1 << " and " << j + 1;
        grid |= rects[i];
    }
    // The picture's proportions within a pixel: the exact height for the width, or the exact
    // width for the height, is less than a pixel away.
    const long long crossed = std::llabs(1LL * f.tileWidth * picture.height - 1LL * f.tileHeight * picture.width);
    EXPECT_LE(crossed, std::max(picture.width, picture.height));
    EXPECT_GE(grid.width() * 10, screen.width * 8) << "the grid spans " << grid.width();
    // Even margins left and right; the title above the grid; the bottom margin at least the sides'.
    EXPECT_LE(std::abs(grid.left() - (screen.width - 1 - grid.right())), 2);
    EXPECT_GE(grid.top(), titleTop + LineHeight(f.titleSize));
    EXPECT_GE(screen.height - 1 - grid.bottom(), grid.left() - 2);
    // The names above the score row, the scores within the tile.
    const int scoreTop = ScoreRowTop(0, f.tileHeight, 46);
    EXPECT_LE(NameRowTop(0) + LineHeight(f.nameSize), scoreTop);
    EXPECT_LE(scoreTop + LineHeight(f.scoreSize), f.tileHeight);
}

}  // namespace

TEST(Fit, TilesFillTheScreenInThePicturesProportions) {
    for (const Size& screen : kScreens)
        for (const Size& picture : kPictures)
            for (int titleTop : {0, 24}) expectFits(screen, picture, titleTop);
}

TEST(Fit, TheTilesGrowWithTheScreen) {
    for (const Size& picture : kPictures) {
        int lastWidth = 0, lastName = 0, lastTitle = 0;
        for (const Size& screen : kScreens) {
            const Fit f = FitToScreen({screen.width, screen.height, picture.width, picture.height, 24});
            EXPECT_GT(f.tileWidth, lastWidth) << screen.width;
            EXPECT_GE(f.nameSize, lastName) << screen.width;
            EXPECT_GT(f.titleSize, lastTitle) << screen.width;
            lastWidth = f.tileWidth, lastName = f.nameSize, lastTitle = f.titleSize;
        }
    }
}

TEST(Fit, ValuesKeepTheirRangeOnAScreenLargerThanItAllows) {
    // 8K: tiles, gaps and places as large as the range lets them be, the grid inside the screen.
    for (const Size& picture : kPictures) {
        const Fit f = FitToScreen({7680, 4320, picture.width, picture.height, 24});
        for (int value : {f.tileWidth, f.tileHeight, f.columnGap, f.rowGap, f.left, f.top, f.titleSize})
            EXPECT_LE(value, 1000) << picture.width << "x" << picture.height;
        EXPECT_EQ(std::max(f.tileWidth, f.tileHeight), 1000) << picture.width << "x" << picture.height;
        for (const QRect& r : tiles(f)) EXPECT_TRUE(QRect(0, 0, 7680, 4320).contains(r));
    }
    // A narrower range is kept as well.
    const Fit f = FitToScreen({1920, 1080, 192, 262, 24, 0, 200});
    for (int value : {f.tileWidth, f.tileHeight, f.columnGap, f.rowGap, f.left, f.top, f.titleSize, f.nameSize, f.scoreSize})
        EXPECT_LE(value, 200);
}

TEST(Fit, ATitlePlacedLowTakesAtMostAThirdOfTheScreen) {
    for (const Size& screen : kScreens) {
        const Fit f = FitToScreen({screen.width, screen.height, 192, 262, 900});
        for (const QRect& r : tiles(f)) EXPECT_TRUE(QRect(0, 0, screen.width, screen.height).contains(r)) << screen.width;
        EXPECT_GE(f.top, screen.height / 3);
    }
}

TEST(Fit, NamesAndScoresStayReadableAndOddPicturesAreStretchedOverTheGrid) {
    const struct { const char* what; Size picture; bool stretched; } pictures[] = {
        {"tall", {84, 904}, true}, {"wide", {904, 84}, true}, {"tiny", {3, 4}, false},
        {"square", {500, 500}, false}, {"shipped", {192, 262}, false},
    };
    const Size screens[] = {{1024, 768}, {1366, 768}, {1920, 1080}, {3840, 2160}};
    // A score font whose "-99999" is 4.4 pixels a point wide, and one twice as wide.
    for (int tenths : {44, 88})
        for (const Size& screen : screens)
            for (const auto& p : pictures) {
                SCOPED_TRACE(std::string(p.what) + " on " + std::to_string(screen.width) + "x" +
                             std::to_string(screen.height) + ", " + std::to_string(tenths));
                const auto widest = [tenths](int points) { return points * tenths / 10; };
                const Fit f = FitToScreen({screen.width, screen.height, p.picture.width, p.picture.height, 16, 0, 1000, widest});
                EXPECT_GE(f.nameSize, 12);
                EXPECT_GE(f.scoreSize, 12);
                EXPECT_LE(widest(f.scoreSize), f.tileWidth);
                EXPECT_EQ(f.pictureStretched, p.stretched);
                const int scoreTop = ScoreRowTop(0, f.tileHeight, 46);
                EXPECT_LE(NameRowTop(0) + LineHeight(f.nameSize), scoreTop);
                EXPECT_LE(scoreTop + LineHeight(f.scoreSize), f.tileHeight);
                QRect grid;
                for (const QRect& r : tiles(f)) {
                    EXPECT_TRUE(QRect(0, 0, screen.width, screen.height).contains(r));
                    grid |= r;
                }
                if (p.stretched) {
                    // The grid filled: the margin below as wide as those at the sides.
                    EXPECT_LE(std::abs((screen.height - 1 - grid.bottom()) - grid.left()), 4);
                    EXPECT_GE(grid.width() * 10, screen.width * 8);
                }
            }
}

TEST(Fit, FontSizesNeverGoBelowTwelveEvenOnAScreenTooSmallForThem) {
    const Fit f = FitToScreen({320, 240, 192, 262, 0});
    EXPECT_EQ(f.nameSize, 12);
    EXPECT_EQ(f.scoreSize, 12);
}
