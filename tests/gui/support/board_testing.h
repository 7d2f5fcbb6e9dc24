#pragma once
// The tests' one way into the board's private state: what no operator could do directly.
#include <QTimer>
#include <cstdint>

#include "board/boardwindow.h"
#include "board/fullscreen.h"
#include "board/scoring.h"
#include "board/selection.h"

struct BoardTesting {
    static void setScoreStep(BoardWindow& board, int32_t step) { board.scoring_->setStep(step); }
    static void stopRecentre(BoardWindow& board) { board.recentreTimer_->stop(); }
    static const QTimer* recentreTimer(const BoardWindow& board) { return board.recentreTimer_; }
    static void stopSelectionTimer(BoardWindow& board) { board.selection_->timer_->stop(); }
    static void setSelectionInterval(BoardWindow& board, int ms) { board.selection_->timer_->setInterval(ms); }
    static const QTimer* selectionTimer(const BoardWindow& board) { return board.selection_->timer_; }
    static const widgets::SelectionFrame* selectionFrame(const BoardWindow& board) { return board.selectionFrame_; }
    static int32_t initialScore(const BoardWindow& board) { return board.initialScore_; }
    static QScrollArea* scrollArea(const BoardWindow& board) { return board.scroll_; }
    // Label n: 1 to 10 the names, 11 to 20 the scores, 21 the title.
    static widgets::AALabel* label(const BoardWindow& board, int n) { return board.labels_[size_t(n)]; }
};
