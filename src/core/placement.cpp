/*
 * Works out positions in 64-bit arithmetic and clamps each one to int at the end, so extreme
 * settings give a far-off place instead of an overflow. The functions keep no state and may be
 * called in any order.
 */
#include "core/placement.h"

#include <algorithm>
#include <limits>

#include "core/keys.h"

namespace core {
namespace {

// Settings may hold any 32-bit value; keep the sums defined and within int.
int clampToInt(int64_t v) {
    return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

Point TilePlace(int slot, int left1, int top1, int width, int height, int columnGap, int rowGap) {
    // With left1 10, width 100 and columnGap 5, slot 7 is in column 1 and gets left 10 + 105 =
    // 115.
    const int64_t left = int64_t(left1) + int64_t(ColumnOf(slot)) * (int64_t(width) + columnGap);
    const int64_t top = RowOf(slot) == 0 ? int64_t(top1) : int64_t(top1) + height + rowGap;
    return {clampToInt(left), clampToInt(top)};
}

int NameRowTop(int tileTop) { return clampToInt(int64_t(tileTop) + 10); }

int ScoreRowTop(int tileTop, int tileHeight, int nameLabelHeight) {
    // Halves before adding tileTop, so the rounding does not depend on where the tile stands.
    return clampToInt((int64_t(tileHeight) - nameLabelHeight) / 2 + tileTop);
}

int CentredLeft(int tileLeft, int tileWidth, int width) {
    return clampToInt((int64_t(tileWidth) - width) / 2 + tileLeft);
}

TitleRule TitleRuleFor(const std::string& juzhong) {
    if (juzhong == kNo) return TitleRule::AtSetLeft;
    if (juzhong == kYes) return TitleRule::Centred;
    return TitleRule::Unchanged;
}

int CentredTitleLeft(int outerWidth, int titleWidth) {
    return clampToInt((int64_t(outerWidth) - titleWidth) / 2);
}

}  // namespace core
