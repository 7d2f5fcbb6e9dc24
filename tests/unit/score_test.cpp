/*
 * Checks how a press changes a score, in three stages: the pointer's position against a midline
 * gives a direction, the direction and step give a new number, and the text form wraps both
 * reading and writing. No state is kept between calls.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/scoring.h"

using namespace core;

// The midline column itself belongs to neither side, so a press exactly on it does nothing.
TEST(Score, MidlineDecidesTheDirection) {
    const struct { int x, midline; PressDirection direction; } cases[] = {
        {0, 96, PressDirection::Subtract},  {95, 96, PressDirection::Subtract},
        {96, 96, PressDirection::None},     {97, 96, PressDirection::Add},
        {191, 96, PressDirection::Add},     {-1, 0, PressDirection::Subtract},
        {0, 0, PressDirection::None},
    };
    for (const auto& c : cases) EXPECT_EQ(DirectionAt(c.x, c.midline), c.direction) << c.x;
}

// A negative step reverses the direction. Subtracting INT32_MIN from -1 gives exactly INT32_MAX,
// although the negated step alone doesn't fit 32 bits; from 0 the result is one too high and is
// held.
TEST(Score, StepsWithoutFloorAndHeldAtTheEnds) {
    const struct { int32_t score, step; PressDirection direction; int32_t result; } cases[] = {
        {2, 5, PressDirection::Subtract, -3},
        {2, 5, PressDirection::Add, 7},
        {2, -5, PressDirection::Add, -3},
        {7, 0, PressDirection::Add, 7},
        {INT32_MAX, 1, PressDirection::Add, INT32_MAX},
        {INT32_MAX - 1, 5, PressDirection::Add, INT32_MAX},
        {INT32_MIN, 1, PressDirection::Subtract, INT32_MIN},
        {INT32_MIN, INT32_MIN, PressDirection::Add, INT32_MIN},
        {0, INT32_MIN, PressDirection::Subtract, INT32_MAX},
        {-1, INT32_MIN, PressDirection::Subtract, INT32_MAX},
        {5, 3, PressDirection::None, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SteppedScore(c.score, c.step, c.direction), c.result) << c.score << " " << c.step;
}

// "$10" is hexadecimal, 16 + 1 = 17. Even a step of 0 rewrites "007" as "7". No result means the
// text must stay as it is: for direction None, for text that isn't a number, and for 2147483648,
// which is refused although one less would fit.
TEST(Score, TextIsReadByTheIntegerRuleAndWrittenPlain) {
    const struct { const char* text; int32_t step; PressDirection direction; std::optional<std::string> result; } cases[] = {
        {"007", 1, PressDirection::Add, "8"},
        {"007", 0, PressDirection::Subtract, "7"},
        {"$10", 1, PressDirection::Add, "17"},
        {" -3", 2, PressDirection::Subtract, "-5"},
        {"0", 1, PressDirection::None, std::nullopt},
        {"", 1, PressDirection::Add, std::nullopt},
        {"12a", 1, PressDirection::Add, std::nullopt},
        {"chushifenzhi", 1, PressDirection::Subtract, std::nullopt},
        {"2147483648", 1, PressDirection::Subtract, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScoreTextAfterPress(c.text, c.step, c.direction), c.result) << c.text;
}
