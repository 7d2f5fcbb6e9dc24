#pragma once
// A grid of two rows of five tiles that fills a screen: the tile size in the tile picture's
// proportions, the gaps, the first tile's place and the font sizes, under the title. A fit
// stays readable: where the picture's proportions would make names or scores too small, the
// tiles take the proportions that fill the grid instead.
#include <functional>

namespace core {

// The smallest name or score size a fit gives, in points.
inline constexpr int kSmallestFitFontSize = 12;

// The designed grid's proportions: tiles 192 x 262, 26 apart in a row, 23 between the rows.
inline constexpr double kColumnGapPerWidth = 26.0 / 192;
inline constexpr double kRowGapPerHeight = 23.0 / 262;

// The name and score sizes a tile gives, in points: names as large as in the design for the
// tile's width, above the score row; scores a third larger, down to near the tile's bottom,
// and "-99999" no wider than `scoreRoom` pixels. Not yet kept to the smallest readable size.
struct TileFonts {
    int name = 0, score = 0;
};
TileFonts FontsForTile(int tileWidth, int tileHeight, int scoreRoom, const std::function<int(int points)>& widestScoreWidth);

struct FitInput {
    int screenWidth = 0, screenHeight = 0;    // the area the board's client fills
    int pictureWidth = 0, pictureHeight = 0;  // the tile picture, for its proportions
    int titleTop = 0;                         // where the title stands; the grid goes below it
    int lowest = 0, highest = 1000;           // the range every value must keep
    // The width in pixels of the widest score, "-99999", in the score font at a size in
    // points; empty: five pixels a point (six glyphs of five eighths of the size at 96 dpi).
    std::function<int(int points)> widestScoreWidth;
};

struct Fit {
    int tileWidth = 0, tileHeight = 0;
    int columnGap = 0;  // between neighbouring tiles of a row
    int rowGap = 0;     // between the rows
    int left = 0, top = 0;  // the first tile's
    int titleSize = 0, nameSize = 0, scoreSize = 0;  // points
    bool pictureStretched = false;  // the tiles do not keep the picture's proportions
};

Fit FitToScreen(const FitInput& input);

// The height in pixels of a label's line for a font size in points, as the board's labels
// measure it: 46 pixels at the designed 30 points.
int LineHeight(int points);

}  // namespace core
