// Full screen: no frame, the whole screen; leaving it gives the maximised window back. Every
// rule that uses the window's size follows through the resize that comes with it.
#include "board/form1.h"

void TForm1::toggleFullScreen() {
    if (isFullScreen()) leaveFullScreen();
    else enterFullScreen();
}

void TForm1::enterFullScreen() {
    if (!isFullScreen()) showFullScreen();
}

void TForm1::leaveFullScreen() {
    if (!isFullScreen()) return;
    leavingFullScreen_ = true;
    showMaximized();
}
