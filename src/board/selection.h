#pragma once
// The selected team, which keys score: the frame the window draws around its tile, the keys
// that move it, and what ends it (a press anywhere on the board, Esc, or a while without a key).
#include <QObject>

#include "core/scoring.h"

class BoardWindow;
class QTimer;

class BoardSelection : public QObject {
    Q_OBJECT
public:
    explicit BoardSelection(BoardWindow& board);

    // 0 for none. Only a shown slot can be selected.
    int slot() const { return slot_; }
    void select(int slot);
    void clear();
    // The next or previous shown slot; from no selection the first or the last.
    void selectNeighbour(int step);
    // A press in a direction on the selected slot. Without a selection it selects the first
    // shown slot and scores nothing, so that a stray key never scores.
    void press(core::PressDirection direction);
    // The frame goes where the selected tile is now (the ranking moves tiles).
    void followTile();
    // A key for the board keeps the selection for another while.
    void keepAlive();

signals:
    void changed(int slot);

private:
    friend struct BoardTesting;
    BoardWindow& board_;
    int slot_ = 0;
    QTimer* timer_;  // ends the selection when no key came for its interval (20 s)
};
