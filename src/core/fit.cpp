#include "core/fit.h"

#include "core/placement.h"

#include <algorithm>
#include <cmath>

namespace core {
namespace {

// The designed grid: tiles 192 x 262, 26 apart in a row, 23 between the rows, names in 30
// points on labels 46 high.
constexpr double kColumnGapPerWidth = 26.0 / 192;
constexpr double kRowGapPerHeight = 23.0 / 262;
constexpr int kDesignedLabelHeight = 46;

int points(int pixels) { return pixels * 30 / kDesignedLabelHeight; }

}  // namespace

int LineHeight(int points) { return points * kDesignedLabelHeight / 30; }

Fit FitToScreen(const FitInput& in) {
    const int width = std::max(in.screenWidth, 1), height = std::max(in.screenHeight, 1);
    const double pw = std::max(in.pictureWidth, 1), ph = std::max(in.pictureHeight, 1);
    const auto keep = [&](int v) { return std::clamp(v, in.lowest, in.highest); };
    Fit f;
    const int margin = width / 20;  // left, right and bottom alike
    f.titleSize = keep(height / 20);
    // The grid stands below the title, and a title placed low takes at most a third.
    const int gridTop = std::min(std::max(in.titleTop, 0) + LineHeight(f.titleSize) + margin / 2, height / 3);
    const int span = width - 2 * margin;          // from the first tile's left to the last one's right
    const int room = height - margin - gridTop;   // for both rows

    // As large as the width and the height allow with gaps in the designed proportions,
    // and no side beyond the range.
    double scale = span / (pw * (5 + 4 * kColumnGapPerWidth));
    scale = std::min(scale, room / (ph * (2 + kRowGapPerHeight)));
    scale = std::min({scale, in.highest / pw, in.highest / ph});
    f.tileWidth = std::max(1, int(std::lround(pw * scale)));
    f.tileHeight = std::max(1, int(std::lround(ph * scale)));
    f.rowGap = keep(int(std::lround(f.tileHeight * kRowGapPerHeight)));
    // The columns spread over the whole span, so the side margins stay even when the height
    // is what limits the tiles.
    f.columnGap = keep(std::max(0, (span - 5 * f.tileWidth) / 4));
    f.left = keep((width - (5 * f.tileWidth + 4 * f.columnGap)) / 2);
    f.top = keep(gridTop + std::max(0, room - (2 * f.tileHeight + f.rowGap)) / 2);

    // Names as large as in the design for the tile's width, above the score row; scores a
    // third larger, down to near the tile's bottom.
    // The label rows as the board places them, from the tile's top.
    const int scoreTop = ScoreRowTop(0, f.tileHeight, kDesignedLabelHeight);
    const int nameRoom = scoreTop - NameRowTop(0);
    const int scoreRoom = f.tileHeight - scoreTop - f.tileHeight / 20;
    f.nameSize = keep(std::max(1, std::min(f.tileWidth * 30 / 192, points(nameRoom))));
    f.scoreSize = keep(std::max(1, std::min(f.tileWidth * 40 / 192, points(scoreRoom))));
    return f;
}

}  // namespace core
