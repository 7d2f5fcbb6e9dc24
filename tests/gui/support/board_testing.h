#pragma once
// The tests' one way into the board's private state: what no operator could do directly.
#include <QTimer>
#include <cstdint>

#include "board/form1.h"

struct BoardTesting {
    static void setScoreStep(TForm1& board, int32_t step) { board.ScoreStep = step; }
    static void stopTimer1(TForm1& board) { board.Timer1->stop(); }
    static void stopSelectionTimer(TForm1& board) { board.selectionTimer_->stop(); }
    static void setSelectionInterval(TForm1& board, int ms) { board.selectionTimer_->setInterval(ms); }
};
