#include "core/autolayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/placement.h"

namespace core {
namespace {

struct Room {
    int width, height;  // for the tiles, inside the margins and below the title
};

// The scale of a picture of pw x ph in a grid of rows x columns that fits the room.
double scaleFor(const Room& room, double pw, double ph, int rows, int columns) {
    const double across = room.width / (pw * (columns + (columns - 1) * kColumnGapPerWidth));
    const double down = room.height / (ph * (rows + (rows - 1) * kRowGapPerHeight));
    return std::min(across, down);
}

// The fonts for a tile, the score within the margins a label keeps in its tile.
void fontsFor(AutoLayout& l, int tileWidth, int tileHeight, const AutoLayoutInput& in) {
    const TileFonts fonts = FontsForTile(tileWidth, tileHeight, tileWidth - 2 * std::max(2, tileWidth / 16), in.widestScoreWidth);
    l.nameSize = std::max(fonts.name, kSmallestFitFontSize);
    l.scoreSize = std::max(fonts.score, kSmallestFitFontSize);
}

}  // namespace

AutoLayout LayOutBoard(const AutoLayoutInput& in) {
    AutoLayout l;
    const int width = std::max(in.screenWidth, 1), height = std::max(in.screenHeight, 1);
    const int teams = std::clamp(in.teams, 0, 10);
    const int margin = std::max(4, std::min(width, height) / 24);
    l.titleSize = std::max(kSmallestFitFontSize, height / 20);
    l.titleTop = margin / 2;
    const int gridTop = l.titleTop + LineHeight(l.titleSize) + margin / 2;
    const Room room{std::max(1, width - 2 * margin), std::max(1, height - gridTop - margin)};
    if (teams == 0) {
        fontsFor(l, 192, 262, in);
        return l;
    }
    const double pw = std::max(in.pictureWidth, 1), ph = std::max(in.pictureHeight, 1);

    // The grid that gives the largest tiles; of equal ones, the one with fewer rows.
    double best = -1;
    for (int rows = 1; rows <= teams; ++rows) {
        const int columns = (teams + rows - 1) / rows;
        if ((rows - 1) * columns >= teams) continue;  // a row left empty
        const double scale = scaleFor(room, pw, ph, rows, columns);
        if (scale > best * 1.0001) {
            best = scale;
            l.rows = rows;
            l.columns = columns;
        }
    }
    int tileWidth = std::max(1, int(std::floor(pw * best)));
    int tileHeight = std::max(1, int(std::floor(ph * best)));
    // Where the picture's proportions leave the names or scores below the smallest readable
    // size, the tiles fill their cells instead.
    const TileFonts given = FontsForTile(tileWidth, tileHeight, std::numeric_limits<int>::max(), {});
    const bool readable = given.name >= kSmallestFitFontSize && given.score >= kSmallestFitFontSize;
    fontsFor(l, tileWidth, tileHeight, in);
    if (!readable) {
        tileWidth = std::max(1, int(std::floor(room.width / (l.columns + (l.columns - 1) * kColumnGapPerWidth))));
        tileHeight = std::max(1, int(std::floor(room.height / (l.rows + (l.rows - 1) * kRowGapPerHeight))));
        fontsFor(l, tileWidth, tileHeight, in);
        l.pictureStretched = true;
    }

    const int columnGap = int(std::floor(tileWidth * kColumnGapPerWidth));
    const int rowGap = int(std::floor(tileHeight * kRowGapPerHeight));
    const int gridHeight = l.rows * tileHeight + (l.rows - 1) * rowGap;
    const int top = gridTop + std::max(0, (room.height - gridHeight) / 2);
    for (int i = 0; i < teams; ++i) {
        const int row = i / l.columns;
        const int inRow = std::min(l.columns, teams - row * l.columns);
        const int rowWidth = inRow * tileWidth + (inRow - 1) * columnGap;
        const int left = (width - rowWidth) / 2;
        l.tiles.push_back({left + (i % l.columns) * (tileWidth + columnGap), top + row * (tileHeight + rowGap),
                           tileWidth, tileHeight});
    }
    return l;
}

}  // namespace core
