// The ranking on the board.
#include "board/ranking.h"

#include <QLabel>
#include <QTimer>
#include <QVariantAnimation>

#include "board/boardwindow.h"
#include "board/selection.h"
#include "widgets/aalabel.h"
#include "widgets/errorbox.h"
#include "widgets/picturebox.h"
#include "widgets/selectionframe.h"

// Slides the shown teams' tiles into the order of the ranking and gives each a badge with its
// rank. home_ holds where each tile lies unshifted, offset_ the shift it has now, and from_ and
// to_ the two ends of the current slide. A score change while the ranking is shown starts the hold
// timer, whose timeout calls resort; that sets the targets and starts the animation, which moves
// the widgets through moveTo and shift. The tiles must be in place before construction, and
// tilesPlaced must follow each new placing of them.
BoardRanking::BoardRanking(BoardWindow* board)
    : QObject(board), board_(board), animation_(new QVariantAnimation(this)), hold_(new QTimer(this)) {
    for (int slot = 1; slot <= core::kSlotCount; ++slot) home_[size_t(slot)] = board_->tile(slot)->pos();
    animation_->setDuration(kMoveMs);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { widgets::unguarded([&] { moveTo(value.toDouble()); }); });
    hold_->setSingleShot(true);
    hold_->setInterval(kHoldMs);
    hold_->setTimerType(Qt::PreciseTimer);  // a coarse timer may fire 5 % early
    connect(hold_, &QTimer::timeout, this, [this] { widgets::unguarded([&] { resort(); }); });
    board_->scores().observe([this](const core::ScoreChange&) {
        // Starting a running timer begins its wait again, so a quick run of changes gives one
        // resort, after the last of them.
        if (shown_) hold_->start();
    });
}

void BoardRanking::tilesPlaced() {
    // Stopped first, so that no further step of the old slide moves the newly placed tiles.
    animation_->stop();
    for (int slot = 1; slot <= core::kSlotCount; ++slot) home_[size_t(slot)] = board_->tile(slot)->pos();
    // The tiles now lie at home. With an old offset of 200 kept, a new target of 200 would give a
    // shift of 0 and leave the tile where it is.
    offset_ = from_ = to_ = {};
    if (shown_) resort();
}

bool BoardRanking::resortPending() const { return hold_->isActive(); }

void BoardRanking::pressed() {
    // A press prolongs a wait already begun, but does not begin one.
    if (hold_->isActive()) hold_->start();
}

bool BoardRanking::moving() const { return animation_->state() == QAbstractAnimation::Running; }

// Where the tile is heading, which during a slide is not where it is.
QPoint BoardRanking::placeOf(int slot) const { return home_[size_t(slot)] + to_[size_t(slot)]; }

void BoardRanking::setShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    hold_->stop();
    if (shown_) {
        resort();
    } else {
        for (QLabel* badge : badges_)
            if (badge) badge->hide();
        ranked_.clear();
        // Starts from the present shift, so hiding the ranking in the middle of a slide does not
        // make the tiles jump.
        from_ = offset_;
        to_ = {};
        // start() does nothing on a running animation, hence the stop before it.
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
    // Slots left out of the ranking keep a zero target and slide home.
    to_ = {};
    for (const core::RankedTeam& team : ranked_) {
        const size_t slot = size_t(team.slot);
        // With slots 1, 2 and 4 shown, places is {1, 2, 4}: the team of slot 4 in place 1 gets
        // home_[1] - home_[4], and the team in place 3 goes to slot 4's home. The place decides
        // the position; the rank is only the number on the badge.
        to_[slot] = home_[size_t(places[size_t(team.place - 1)])] - home_[slot];
        // A reference, so that the label made below is stored and used again by later resorts.
        QLabel*& badge = badges_[slot];
        if (!badge) {
            badge = new QLabel(board_->clientArea());
            badge->setObjectName(QStringLiteral("RankBadge%1").arg(team.slot));
            badge->setAlignment(Qt::AlignCenter);
            badge->setAttribute(Qt::WA_TransparentForMouseEvents);
            // A tile 210 high gives a badge of 30, a font of 18 and a corner radius of 15, which
            // makes it round; one 140 high would give 20 and gets the minimum of 22.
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
        // Set from the tile's present position, even in the middle of a slide; shift then moves
        // both by the same amounts.
        badge->move(board_->tile(team.slot)->pos() + badgeOffset(team.slot, badge->size()));
        badge->show();
        badge->raise();
    }
    animation_->stop();
    animation_->start();
    emit changed();
}

// The badge sits at a corner of its tile, a little out over it, clear of the team's name and
// score: the bottom left, where the labels seldom reach, else the top left, else above the name.
QPoint BoardRanking::badgeOffset(int slot, QSize size) const {
    const QWidget* tile = board_->tile(slot);
    // Labels and tile shift together, so relative to the tile the result is the same during a
    // slide as at rest.
    const QRect name = board_->nameLabel(slot)->geometry().translated(-tile->pos());
    const QRect score = board_->scoreLabel(slot)->geometry().translated(-tile->pos());
    const QPoint corners[] = {{kBadgeInset, tile->height() - size.height() - kBadgeInset},
                              {kBadgeInset, kBadgeInset}};
    for (const QPoint at : corners) {
        const QRect badge(at, size);
        if (!badge.intersects(name) && !badge.intersects(score)) return at;
    }
    return {kBadgeInset, name.top() - size.height() - 2};
}

void BoardRanking::moveTo(double progress) {
    for (int slot = 1; slot <= core::kSlotCount; ++slot) {
        const QPoint a = from_[size_t(slot)], b = to_[size_t(slot)];
        // The product is rounded to whole pixels: halfway from 0 to 201 is 101.
        shift(slot, a + (b - a) * progress);
    }
    if (progress >= 1.0)
        for (int slot = 1; slot <= core::kSlotCount; ++slot) shift(slot, to_[size_t(slot)]);
    // After all tiles have moved, so that the selection follows the new position.
    board_->selection().followTile();
}

// The tile, its two labels and its badge move together.
void BoardRanking::shift(int slot, QPoint offset) {
    // Widgets move by the difference only: from an offset of 40 to one of 55 each moves 15, and
    // the labels keep their places on the tile.
    const QPoint delta = offset - offset_[size_t(slot)];
    if (delta.isNull()) return;
    offset_[size_t(slot)] = offset;
    for (QWidget* w : {static_cast<QWidget*>(board_->tile(slot)), static_cast<QWidget*>(board_->nameLabel(slot)),
                       static_cast<QWidget*>(board_->scoreLabel(slot)), static_cast<QWidget*>(badges_[size_t(slot)])})
        if (w) w->move(w->pos() + delta);
}
