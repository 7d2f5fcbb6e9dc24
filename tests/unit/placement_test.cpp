/*
 * Checks the arithmetic that places ten tiles in two rows of five, the name and score rows on
 * them, and the title. The functions are pure, so each test compares settings with coordinates
 * worked out by hand. Halves are cut towards zero and results beyond int are held at its ends.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/placement.h"

using namespace core;

// One column step is 192 + 26 = 218, so slot 5 lies at 64 + 4 * 218 = 936; the second row starts
// at 106 + 262 + 23 = 391. The score row is centred: 106 + (262 - 46) / 2 = 214.
TEST(Placement, WorkedGrid) {
    // Pic_width 192, Pic_height 262, Pic1_left 64, Pic1_top 106, gaps 26 and 23.
    const int lefts[5] = {64, 282, 500, 718, 936};
    for (int slot = 1; slot <= 10; ++slot) {
        const Point p = TilePlace(slot, 64, 106, 192, 262, 26, 23);
        EXPECT_EQ(p.x, lefts[(slot - 1) % 5]) << slot;
        EXPECT_EQ(p.y, slot <= 5 ? 106 : 391) << slot;
    }
    EXPECT_EQ(NameRowTop(106), 116);
    EXPECT_EQ(NameRowTop(391), 401);
    EXPECT_EQ(ScoreRowTop(106, 262, 46), 214);
    EXPECT_EQ(ScoreRowTop(391, 262, 46), 499);
}

// A gap below minus the width makes columns run leftwards: the step is -20, so slot 3 lands at x =
// -30.
TEST(Placement, NegativeGapsOverlapAndRowsStayApart) {
    const Point p = TilePlace(3, 10, 20, 100, 50, -120, -70);
    EXPECT_EQ(p, (Point{10 + 2 * (100 - 120), 20}));
    EXPECT_EQ(TilePlace(8, 10, 20, 100, 50, -120, -70), (Point{10 + 2 * (100 - 120), 20 + 50 - 70}));
}

// Matters when the content is wider than the tile: (192 - 251) / 2 is -29, giving 35, where
// rounding down would give 34.
TEST(Placement, HalvingTruncatesTowardsZero) {
    const struct { int tileLeft, tileWidth, width, left; } cases[] = {
        {64, 192, 45, 137},  {936, 192, 45, 1009}, {64, 192, 67, 126},
        {64, 192, 155, 82},  {64, 192, 251, 35},   {64, 192, 192, 64},
        {0, 192, 193, 0},    {0, 192, 194, -1},    {0, 0, 3, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CentredLeft(c.tileLeft, c.tileWidth, c.width), c.left) << c.width;
    EXPECT_EQ(ScoreRowTop(100, 45, 46), 100);  // (45 - 46) / 2 is 0
    EXPECT_EQ(ScoreRowTop(100, 43, 46), 99);
}

TEST(Placement, Title) {
    EXPECT_EQ(CentredTitleLeft(1320, 256), 532);
    EXPECT_EQ(CentredTitleLeft(1320, 257), 531);
    EXPECT_EQ(CentredTitleLeft(100, 301), -100);
    // The value is matched byte for byte in cp936; a leading blank is enough to make it Unchanged.
    const struct { const char* value; TitleRule rule; } cases[] = {
        {"\xCA\xC7", TitleRule::Centred},     // 是
        {"\xB7\xF1", TitleRule::AtSetLeft},   // 否
        {"1", TitleRule::Unchanged},
        {"zhubiaoti_juzhong", TitleRule::Unchanged},
        {" \xCA\xC7", TitleRule::Unchanged},
        {"", TitleRule::Unchanged},
    };
    for (const auto& c : cases) EXPECT_EQ(TitleRuleFor(c.value), c.rule) << c.value;
}

// The sums leave the int range on the way, so they need wider or clamped arithmetic; plain int
// overflow would be undefined behaviour.
TEST(Placement, ExtremeSettingsDoNotOverflow) {
    EXPECT_EQ(TilePlace(5, INT_MAX, 0, INT_MAX, 0, INT_MAX, 0).x, INT_MAX);
    EXPECT_EQ(TilePlace(10, 0, INT_MIN, 0, INT_MIN, 0, INT_MIN).y, INT_MIN);
    EXPECT_EQ(CentredLeft(INT_MIN, INT_MIN, INT_MAX), INT_MIN);
}
