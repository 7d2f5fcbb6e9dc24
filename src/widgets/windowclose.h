#pragma once
// A window manager's close of a window that a modal window blocks is dropped by Qt, which
// only raises the modal window: the close seemed lost. Some window managers (matchbox) send
// their Alt+F4 to the main window behind a modal dialog. Such a close goes to the modal
// window in front instead, unless it is a question, which must be answered. X11 only:
// elsewhere the system sends the close to the window in front.
namespace widgets {

void ForwardBlockedCloses();

}  // namespace widgets
