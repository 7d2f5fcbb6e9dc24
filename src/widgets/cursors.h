#pragma once
// The two pointer shapes of the board, 32 x 32 with alpha, hot spot at column 15, row 16,
// drawn in code. The cursor test writes them as PNG files for looking at.
#include <QCursor>
#include <QImage>

namespace widgets {

QImage PlusCursorImage();   // a yellow plus sign
QImage MinusCursorImage();  // a red minus sign

// Makes the two cursors from their images; before it, both are the ordinary arrow.
void RegisterScreenCursors();
QCursor PlusCursor();
QCursor MinusCursor();

}  // namespace widgets
