#pragma once
// The board's one watcher of the application's input, in place of a watcher for each part:
// - a press of the pointer anywhere on the board ends the selection (the press goes on);
// - the key table's keys act for the board's windows, whichever child has the focus, and
//   never while a modal window is open (Qt would otherwise move the focus on Tab and let
//   focused children take the arrows);
// - the menu opens when the right button is released over the board (Qt on X11 sends its
//   context-menu event on the press, so that event is swallowed and the release used).
// Watching the whole application covers every widget of the board, whenever made.
#include <QObject>
#include <QPointer>
#include <vector>

#include "core/keytable.h"

class BoardWindow;
class QKeyEvent;
class QWidget;

// A widget property: keys typed into a widget that has it set, or into its children, are the
// widget's, not the key table's.
inline constexpr char kTypingField[] = "typingField";

class BoardInput : public QObject {
public:
    explicit BoardInput(BoardWindow& board);

    // The board's windows, whose keys are the key table's: the board and the console.
    void addKeyWindow(QWidget* window);
    bool isKeyWindow(const QWidget* window) const;

    void runKeyCommand(const core::KeyBinding& binding);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool key(QWidget* widget, QKeyEvent* key);
    bool menuRequest(QWidget* widget, QEvent* event);
    bool repeated(const QKeyEvent& press) const;

    BoardWindow& board_;
    std::vector<QPointer<QWidget>> keyWindows_;
    struct Stroke {
        int key = 0;
        quint64 timestamp = 0;
    } lastRelease_, lastPress_;
};
