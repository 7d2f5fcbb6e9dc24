// The ranking on the board.
#include "board/ranking.h"

#include <QLabel>
#include <QVariantAnimation>

#include "board/boardwindow.h"
#include "board/selection.h"
#include "widgets/aalabel.h"
#include "widgets/errorbox.h"
#include "widgets/picturebox.h"
#include "widgets/selectionframe.h"

BoardRanking::BoardRanking(BoardWindow* board) : QObject(board), board_(board), animation_(new QVariantAnimation(this)) {
    for (int slot = 1; slot <= core::kSlotCount; ++slot) home_[size_t(slot)] = board_->tile(slot)->pos();
    animation_->setDuration(kMoveMs);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { widgets::unguarded([&] { moveTo(value.toDouble()); }); });
    board_->scores().observe([this](const core::ScoreChange&) {
        if (shown_) resort();
    });
}

void BoardRanking::tilesPlaced() {
    animation_->stop();
    for (int slot = 1; slot <= core::kSlotCount; ++slot) home_[size_t(slot)] = board_->tile(slot)->pos();
    offset_ = from_ = to_ = {};
    if (shown_) resort();
}

bool BoardRanking::moving() const { return animation_->state() == QAbstractAnimation::Running; }

QPoint BoardRanking::placeOf(int slot) const { return home_[size_t(slot)] + to_[size_t(slot)]; }

void BoardRanking::setShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    if (shown_) {
        resort();
    } else {
        for (QLabel* badge : badges_)
            if (badge) badge->hide();
        ranked_.clear();
        from_ = offset_;
        to_ = {};
        animation_->stop();
        animation_->start();
    }
    emit changed();
}

void BoardRanking::resort() {
    std::array<bool, core::kSlotCount + 1> shownSlots{};
    std::vector<int> places;  // the shown slots' places, in slot order
    for (int slot = 1; slot <= core::kSlotCount; ++slot) {
        shownSlots[size_t(slot)] = board_->isSlotShown(slot);
        if (shownSlots[size_t(slot)]) places.push_back(slot);
    }
    ranked_ = core::RankTeams(board_->scores().texts(), shownSlots);
    from_ = offset_;
    to_ = {};
    for (const core::RankedTeam& team : ranked_) {
        const size_t slot = size_t(team.slot);
        to_[slot] = home_[size_t(places[size_t(team.place - 1)])] - home_[slot];
        QLabel*& badge = badges_[slot];
        if (!badge) {
            badge = new QLabel(board_->clientArea());
            badge->setObjectName(QStringLiteral("RankBadge%1").arg(team.slot));
            badge->setAlignment(Qt::AlignCenter);
            badge->setAttribute(Qt::WA_TransparentForMouseEvents);
            const int size = std::max(22, board_->tile(team.slot)->height() / 7);
            badge->setFixedSize(size, size);
            QFont font = badge->font();
            font.setPixelSize(size * 3 / 5);
            font.setBold(true);
            badge->setFont(font);
            badge->setStyleSheet(QStringLiteral("color: white; background: #C8102E; border: 2px solid white; border-radius: %1px;")
                                     .arg(size / 2));
        }
        badge->setText(QString::number(team.rank));
        badge->move(board_->tile(team.slot)->pos() + QPoint(kBadgeInset, kBadgeInset));
        badge->show();
        badge->raise();
    }
    animation_->stop();
    animation_->start();
    emit changed();
}

void BoardRanking::moveTo(double progress) {
    for (int slot = 1; slot <= core::kSlotCount; ++slot) {
        const QPoint a = from_[size_t(slot)], b = to_[size_t(slot)];
        shift(slot, a + (b - a) * progress);
    }
    if (progress >= 1.0)
        for (int slot = 1; slot <= core::kSlotCount; ++slot) shift(slot, to_[size_t(slot)]);
    board_->selection().followTile();
}

// The tile, its two labels and its badge move together.
void BoardRanking::shift(int slot, QPoint offset) {
    const QPoint delta = offset - offset_[size_t(slot)];
    if (delta.isNull()) return;
    offset_[size_t(slot)] = offset;
    for (QWidget* w : {static_cast<QWidget*>(board_->tile(slot)), static_cast<QWidget*>(board_->nameLabel(slot)),
                       static_cast<QWidget*>(board_->scoreLabel(slot)), static_cast<QWidget*>(badges_[size_t(slot)])})
        if (w) w->move(w->pos() + delta);
}
