#pragma once
// Full screen: no frame, the whole screen; leaving it gives the maximised window back. Every
// rule that uses the window's size follows through the resize that comes with it.
class BoardWindow;

class BoardFullScreen {
public:
    explicit BoardFullScreen(BoardWindow& board) : board_(board) {}

    void toggle();
    void enter();
    void leave();

private:
    BoardWindow& board_;
};
