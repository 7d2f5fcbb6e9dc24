#pragma once
// The operator's console as a part of the board: its window, made when first opened, and the
// board's moves between screens that make room for it. With two or more screens the board
// goes full screen on another screen while the console is open.
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <memory>

class BoardWindow;
class OperatorConsole;
class QScreen;
class QWidget;

class BoardConsole : public QObject {
    Q_OBJECT
public:
    explicit BoardConsole(BoardWindow* board);
    ~BoardConsole() override;

    void toggle();
    void open();
    void close();
    bool isOpen() const { return open_; }
    // The console's window; nullptr until it is first opened.
    OperatorConsole* window() const { return window_.get(); }

signals:
    void openChanged(bool open);

private:
    void screenRemoved(QScreen* gone);
    void keepAbove(bool above);
    void placeBeside();
    QMargins likelyFrame() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keepFrameOnScreen();

    BoardWindow* board_;
    std::unique_ptr<OperatorConsole> window_;
    bool open_ = false;
    QPointer<QScreen> placedOn_;  // where the console was last placed
    // Where the board was before the console sent it to another screen.
    struct BoardPlace {
        QPointer<QScreen> screen;
        Qt::WindowStates state;
    } boardBefore_;
    bool boardMoved_ = false;
    // Placed by the program and not yet shown: once shown, its real frame is kept on the
    // screen (a window manager may place it otherwise, or frame it more than guessed).
    bool checkFrame_ = false;
};

// Moves a window onto a screen (the board's and the console's moves); the caller shows it.
void putOnScreen(QWidget* window, QScreen* target);
