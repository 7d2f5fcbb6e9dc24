#pragma once
// The board laid out over a screen for the teams it shows (zidong_shiying=1): rows and
// columns chosen for the largest tiles, each row centred, even margins, the title above the
// tiles, the tiles in the picture's proportions where the fonts stay readable (else filling
// their cells), and font sizes that follow the tile size.
#include <functional>
#include <vector>

#include "core/fit.h"

namespace core {

struct AutoLayoutInput {
    int screenWidth = 0, screenHeight = 0;    // the board's client area
    int pictureWidth = 0, pictureHeight = 0;  // the tile picture, for its proportions
    int teams = 0;                            // the shown teams, 0 to 10
    // The width in pixels of the widest score, "-99999", at a size in points; empty: five
    // pixels a point.
    std::function<int(int points)> widestScoreWidth;
};

struct TileRect {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const TileRect&, const TileRect&) = default;
};

struct AutoLayout {
    int rows = 0, columns = 0;
    std::vector<TileRect> tiles;  // the shown teams' tiles, in slot order
    int titleTop = 0;             // the title is centred across the screen
    int titleSize = 0, nameSize = 0, scoreSize = 0;  // points, never below kSmallestFitFontSize
    bool pictureStretched = false;
};

AutoLayout LayOutBoard(const AutoLayoutInput& input);

}  // namespace core
