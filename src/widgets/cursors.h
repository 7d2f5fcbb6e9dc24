#pragma once
// The two pointer shapes of the board, 32 x 32 with alpha, hot spot at column 15, row 16,
// drawn in code. The cursor test writes them as PNG files for looking at.
#include <QCursor>
#include <QImage>

namespace widgets {

QImage PlusCursorImage();   // a yellow plus sign
QImage MinusCursorImage();  // a red minus sign

// Registers PlusCursor as screen cursor 1 and MinusCursor as screen cursor 2.
void RegisterScreenCursors();
// Screen cursor 1 or 2 once registered; any other number, or any before registering, gives
// the ordinary arrow.
QCursor ScreenCursor(int number);

}  // namespace widgets
