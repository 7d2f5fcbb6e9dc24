#pragma once
// Where the board and the operator's console stand, by screen.
#include <QRect>
#include <QSize>

namespace core {

// Screens are indexes in the toolkit's order. The console opens on the board's screen; the
// board goes to the first other screen. With one screen both share it and the board stays.
struct ConsoleScreens {
    int console = 0;
    int board = 0;
    friend bool operator==(const ConsoleScreens&, const ConsoleScreens&) = default;
};
ConsoleScreens ScreensForConsole(int screenCount, int boardScreen);

// The console's frame on a screen it shares with the board: beside the board's frame where
// the available area has room (to the right, else to the left), level with the board's top;
// else over the board in the area's bottom left corner, away from the countdown at the
// board's top right. Always inside the area, shrunk to it when larger.
QRect ConsoleBesideBoard(const QRect& area, const QRect& boardFrame, const QSize& consoleFrame);

}  // namespace core
