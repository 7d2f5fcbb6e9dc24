/*
 * Checks, from tables of plain numbers and rectangles, which screen the console and the board each
 * get and which rectangle the console takes beside the board. The first step picks screens by
 * index, the second works inside one screen's area.
 */
#include <gtest/gtest.h>

#include "core/consolescreens.h"

using core::ConsoleBesideBoard;
using core::ConsoleScreens;
using core::ScreensForConsole;

TEST(ConsoleScreens, ConsoleTakesTheBoardsScreenAndTheBoardAnother) {
    // The expected pair is the console's screen, then the board's. The board moves to the lowest
    // other index: with 3 screens and the board on 1, it goes to 0.
    const struct { int count, board; ConsoleScreens expected; } cases[] = {
        {1, 0, {0, 0}},   // one screen: shared, the board stays
        {2, 0, {0, 1}},
        {2, 1, {1, 0}},
        {3, 0, {0, 1}},
        {3, 2, {2, 0}},
        {3, 1, {1, 0}},
        {2, -1, {0, 1}},  // a board on no known screen counts as on the first
        {2, 5, {0, 1}},
        {0, 0, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreensForConsole(c.count, c.board), c.expected) << c.count << " screens, board on " << c.board;
}

TEST(ConsoleScreens, BesideTheBoardWhereThereIsRoom) {
    const QRect area(0, 0, 1920, 1040);
    const QSize console(500, 700);
    // First row: the board ends at 100 + 1200 = 1300, and 1300 + 500 = 1800 still fits in 1920. A
    // maximised board leaves neither side, so the top is 1040 - 700 = 340.
    const struct { QRect board; QRect expected; const char* why; } cases[] = {
        {{100, 50, 1200, 800}, {1300, 50, 500, 700}, "right of the board, level with its top"},
        {{700, 50, 1200, 800}, {200, 50, 500, 700}, "no room on the right: on the left"},
        {{0, 0, 1920, 1040}, {0, 340, 500, 700}, "maximised board: over it at the bottom left, away from the countdown"},
        {{100, 600, 1000, 400}, {1100, 340, 500, 700}, "kept inside the area at the bottom"},
        {{100, -300, 1000, 400}, {1100, 0, 500, 700}, "and at the top"},
        {{1420, 0, 500, 300}, {920, 0, 500, 700}, "exactly the room on the left"},
        {{0, 0, 1420, 300}, {1420, 0, 500, 700}, "exactly the room on the right"},
    };
    for (const auto& c : cases) EXPECT_EQ(ConsoleBesideBoard(area, c.board, console), c.expected) << c.why;
}

TEST(ConsoleScreens, BesideKeepsToAnAreaThatDoesNotStartAtTheOrigin) {
    const QRect area(1920, 30, 1280, 690);  // a second screen, below a panel
    EXPECT_EQ(ConsoleBesideBoard(area, QRect(1920, 30, 1280, 690), QSize(500, 700)), QRect(1920, 30, 500, 690))
        << "larger than the area: shrunk to its height";
    EXPECT_EQ(ConsoleBesideBoard(area, QRect(1950, 60, 600, 400), QSize(500, 600)), QRect(2550, 60, 500, 600));
    // The top is 30 + 690 - 600 = 120.
    EXPECT_EQ(ConsoleBesideBoard(area, QRect(0, 0, 1000, 500), QSize(500, 600)), QRect(1920, 120, 500, 600))
        << "a board off this area: at its bottom left";
}
