#pragma once
// The ranking on the board: the shown teams' tiles, with their names and scores, move to the
// tile places in the order of their scores, each with its rank in a badge, and back to their
// own places when the ranking is turned off. The tiles themselves move, so a press on a tile
// scores the team shown on it; and they hold still under presses: a change sorts them again
// only once no press came for kHoldMs.
#include <QObject>
#include <QPoint>
#include <QSize>
#include <array>
#include <vector>

#include "core/ranking.h"
#include "core/scores.h"

class QLabel;
class QTimer;
class QVariantAnimation;
class BoardWindow;

class BoardRanking : public QObject {
    Q_OBJECT
public:
    static constexpr int kMoveMs = 600;
    static constexpr int kHoldMs = 1500;
    // How far the badge reaches out over its tile's corner.
    static constexpr int kBadgeInset = -8;

    explicit BoardRanking(BoardWindow* board);

    bool shown() const { return shown_; }
    void toggle() { setShown(!shown_); }
    void setShown(bool shown);

    // The order shown, and each slot's rank badge (nullptr for hidden slots).
    const std::vector<core::RankedTeam>& ranked() const { return ranked_; }
    QLabel* badge(int slot) const { return badges_[size_t(slot)]; }
    // Where a slot's tile stands when the movement is over.
    QPoint placeOf(int slot) const;
    bool moving() const;
    // The tiles have new places of their own (the board laid out anew): the ranking starts
    // from them.
    void tilesPlaced();
    // A change waits for the presses to stop before the tiles are sorted again.
    bool resortPending() const;
    // A press of the pointer on the board: a pending sort waits again.
    void pressed();

signals:
    void changed();

private:
    void resort();
    void moveTo(double progress);
    void shift(int slot, QPoint offset);
    QPoint badgeOffset(int slot, QSize size) const;

    BoardWindow* board_;
    bool shown_ = false;
    std::vector<core::RankedTeam> ranked_;
    std::array<QPoint, core::kSlotCount + 1> home_{};  // each tile's own place
    std::array<QPoint, core::kSlotCount + 1> offset_{}, from_{}, to_{};
    std::array<QLabel*, core::kSlotCount + 1> badges_{};
    QVariantAnimation* animation_;
    QTimer* hold_;
};
