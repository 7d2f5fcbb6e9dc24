/*
 * Chooses screens for console and board, and places the console's frame when both share one.
 */
#include "core/consolescreens.h"

#include <algorithm>

namespace core {

ConsoleScreens ScreensForConsole(int screenCount, int boardScreen) {
    if (screenCount <= 0) return {};
    // A board screen out of range counts as screen 0.
    const int console = boardScreen >= 0 && boardScreen < screenCount ? boardScreen : 0;
    if (screenCount == 1) return {console, console};
    // With three screens, a board on 2 gives console 2 and board 0; a board on 0 gives console 0
    // and board 1.
    return {console, console == 0 ? 1 : 0};
}

QRect ConsoleBesideBoard(const QRect& area, const QRect& boardFrame, const QSize& consoleFrame) {
    // Shrunk first, so that lowestTop is not above the area's top, as std::clamp requires.
    const QSize size = consoleFrame.boundedTo(area.size());
    const int areaRight = area.x() + area.width();
    const int boardRight = boardFrame.x() + boardFrame.width();
    const int lowestTop = area.y() + area.height() - size.height();
    int top = std::clamp(boardFrame.y(), area.y(), lowestTop);
    int left;
    if (boardRight + size.width() <= areaRight && boardRight >= area.x()) {
        left = boardRight;
    } else if (boardFrame.x() - size.width() >= area.x() && boardFrame.x() <= areaRight) {
        left = boardFrame.x() - size.width();
    } else {
        left = area.x();
        top = lowestTop;
    }
    return {QPoint(left, top), size};
}

}  // namespace core
