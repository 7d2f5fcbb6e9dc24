#pragma once
// The board's geometry as plain arithmetic: tile grid, label rows, centring and the title.
// Every halving truncates towards zero (-59 / 2 == -29).
#include <cstdint>
#include <string>

namespace core {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Slot n (1..10) stands in row (n-1) / 5 and column (n-1) % 5.
inline constexpr int RowOf(int slot) { return (slot - 1) / 5; }
inline constexpr int ColumnOf(int slot) { return (slot - 1) % 5; }

// Left and top of slot n's tile. The lower row starts below the upper row's tiles plus
// the row gap.
Point TilePlace(int slot, int left1, int top1, int width, int height, int columnGap, int rowGap);

// The top of the name labels of a row: ten pixels below the row's tile top.
int NameRowTop(int tileTop);
// The top of the score labels of a row, from the name label's height.
int ScoreRowTop(int tileTop, int tileHeight, int nameLabelHeight);

// The left that centres a box of `width` across a tile.
int CentredLeft(int tileLeft, int tileWidth, int width);

// How zhubiaoti_juzhong places the title.
enum class TitleRule { Centred, AtSetLeft, Unchanged };
TitleRule TitleRuleFor(const std::string& juzhong);  // "是" centred, "否" at its left
// The left of a centred title in a window of the given outer width.
int CentredTitleLeft(int outerWidth, int titleWidth);

}  // namespace core
