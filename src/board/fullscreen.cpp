// Full screen, and back to the maximised window.
#include "board/fullscreen.h"

#include "board/boardwindow.h"

void BoardFullScreen::toggle() {
    if (board_.isFullScreen()) leave();
    else enter();
}

void BoardFullScreen::enter() {
    if (!board_.isFullScreen()) board_.showFullScreen();
}

void BoardFullScreen::leave() {
    if (board_.isFullScreen()) board_.showMaximisedFromFullScreen();
}
