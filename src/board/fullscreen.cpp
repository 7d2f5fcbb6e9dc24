// Full screen: no frame, the whole screen; leaving it gives the maximised window back. Every
// rule that uses the window's size follows through the resize that comes with it.
#include "board/boardwindow.h"

void BoardWindow::toggleFullScreen() {
    if (isFullScreen()) leaveFullScreen();
    else enterFullScreen();
}

void BoardWindow::enterFullScreen() {
    if (!isFullScreen()) showFullScreen();
}

void BoardWindow::leaveFullScreen() {
    if (!isFullScreen()) return;
    leavingFullScreen_ = true;
    showMaximized();
}
