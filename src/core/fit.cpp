#include "core/fit.h"

#include "core/placement.h"

#include <algorithm>
#include <cmath>

namespace core {
namespace {

// Names in 30 points on labels 46 high, as designed.
constexpr int kDesignedLabelHeight = 46;

int points(int pixels) { return pixels * 30 / kDesignedLabelHeight; }

struct Grid {
    int width, height;
    int margin;   // left, right and bottom alike
    int gridTop;  // below the title
    int span;     // from the first tile's left to the last one's right
    int room;     // for both rows
};

// The tiles for a picture of pw x ph, with the fonts as large as the tile gives them.
Fit fitTiles(const FitInput& in, const Grid& g, double pw, double ph, int titleSize) {
    const auto keep = [&](int v) { return std::clamp(v, in.lowest, in.highest); };
    Fit f;
    f.titleSize = titleSize;
    // As large as the width and the height allow with gaps in the designed proportions,
    // and no side beyond the range.
    double scale = g.span / (pw * (5 + 4 * kColumnGapPerWidth));
    scale = std::min(scale, g.room / (ph * (2 + kRowGapPerHeight)));
    scale = std::min({scale, in.highest / pw, in.highest / ph});
    f.tileWidth = std::max(1, int(std::lround(pw * scale)));
    f.tileHeight = std::max(1, int(std::lround(ph * scale)));
    f.rowGap = keep(int(std::lround(f.tileHeight * kRowGapPerHeight)));
    // The columns spread over the whole span, so the side margins stay even when the height
    // is what limits the tiles.
    f.columnGap = keep(std::max(0, (g.span - 5 * f.tileWidth) / 4));
    f.left = keep((g.width - (5 * f.tileWidth + 4 * f.columnGap)) / 2);
    f.top = keep(g.gridTop + std::max(0, g.room - (2 * f.tileHeight + f.rowGap)) / 2);

    const TileFonts fonts = FontsForTile(f.tileWidth, f.tileHeight, f.tileWidth, in.widestScoreWidth);
    f.nameSize = fonts.name;
    f.scoreSize = fonts.score;
    return f;
}

bool readable(const Fit& f) {
    return f.nameSize >= kSmallestFitFontSize && f.scoreSize >= kSmallestFitFontSize;
}

}  // namespace

int LineHeight(int points) { return points * kDesignedLabelHeight / 30; }

// The label rows as the board places them, from the tile's top.
TileFonts FontsForTile(int tileWidth, int tileHeight, int scoreRoom, const std::function<int(int)>& widestScoreWidth) {
    const int scoreTop = ScoreRowTop(0, tileHeight, kDesignedLabelHeight);
    const int nameRoom = scoreTop - NameRowTop(0);
    const int belowScore = tileHeight - scoreTop - tileHeight / 20;
    TileFonts t;
    t.name = std::min(tileWidth * 30 / 192, points(nameRoom));
    t.score = std::min(tileWidth * 40 / 192, points(belowScore));
    const auto widest = [&](int size) { return widestScoreWidth ? widestScoreWidth(size) : 5 * size; };
    while (t.score > 0 && widest(t.score) > scoreRoom) --t.score;
    return t;
}

Fit FitToScreen(const FitInput& in) {
    const auto keep = [&](int v) { return std::clamp(v, in.lowest, in.highest); };
    Grid g;
    g.width = std::max(in.screenWidth, 1);
    g.height = std::max(in.screenHeight, 1);
    g.margin = g.width / 20;
    const int titleSize = keep(g.height / 20);
    // A title placed low takes at most a third.
    g.gridTop = std::min(std::max(in.titleTop, 0) + LineHeight(titleSize) + g.margin / 2, g.height / 3);
    g.span = g.width - 2 * g.margin;
    g.room = g.height - g.margin - g.gridTop;

    Fit f = fitTiles(in, g, std::max(in.pictureWidth, 1), std::max(in.pictureHeight, 1), titleSize);
    if (!readable(f)) {
        // The proportions of the tiles that fill the grid with the designed gaps; the picture
        // is stretched over them, as it is over any tile.
        const double width = g.span / (5 + 4 * kColumnGapPerWidth);
        const double height = g.room / (2 + kRowGapPerHeight);
        f = fitTiles(in, g, std::max(width, 1.0), std::max(height, 1.0), titleSize);
        f.pictureStretched = true;
    }
    // Never below the smallest readable size, even where the screen is too small for it.
    const int smallest = std::min(std::max(in.lowest, kSmallestFitFontSize), in.highest);
    f.nameSize = std::clamp(f.nameSize, smallest, in.highest);
    f.scoreSize = std::clamp(f.scoreSize, smallest, in.highest);
    return f;
}

}  // namespace core
