// The board laid out by itself over its screen (zidong_shiying=1): the rule is the core's.
#include <QScrollArea>

#include "board/boardwindow.h"
#include "board/ranking.h"
#include "core/autolayout.h"
#include "core/placement.h"
#include "widgets/aalabel.h"
#include "widgets/picturebox.h"

// Fits the board to the scroll area: the visible slots, the tile picture's size and a
// score-measuring callback go to core::LayOutBoard, and the font sizes, title top and tile
// rectangles it returns are applied. Labels keep their x here; a recentring is requested last. An
// empty area, or the size laid out last time, returns at once.
void BoardWindow::layOutForScreen() {
    const QSize area = scroll_->size();
    if (area.isEmpty() || area == laidOutFor_) return;
    laidOutFor_ = area;
    std::vector<int> shown;
    for (int slot = 1; slot <= core::kSlotCount; ++slot)
        if (!tiles_[slot]->isHidden()) shown.push_back(slot);
    QSize picture;
    if (const auto& p = tiles_[1]->picture()) picture = p->image().size();
    if (picture.isEmpty()) picture = QSize(192, 262);
    // Measured as the score labels draw it.
    widgets::AALabel widest;
    widest.setFontFace(scoreLabel(1)->fontFace());
    widest.setText("-99999");
    // Each call changes the font size of the one label captured by reference, so that label has to
    // outlive the layout call below.
    const auto widestScore = [&widest](int points) {
        widest.setFontSize(points);
        return widest.textSize().width();
    };
    const core::AutoLayout l = core::LayOutBoard(
        {area.width(), area.height(), picture.width(), picture.height(), int(shown.size()), widestScore});

    for (int slot = 1; slot <= core::kSlotCount; ++slot) {
        nameLabel(slot)->setFontSize(l.nameSize);
        scoreLabel(slot)->setFontSize(l.scoreSize);
    }
    titleLabel()->setFontSize(l.titleSize);
    titleLabel()->move(titleLabel()->x(), l.titleTop);
    // Hidden slots take the same size, and no place.
    const QSize tileSize = l.tiles.empty() ? tiles_[1]->size() : QSize(l.tiles[0].width, l.tiles[0].height);
    for (int slot = 1; slot <= core::kSlotCount; ++slot) tiles_[slot]->resize(tileSize);
    // Rectangles are indexed by position among the visible slots, not by slot number: with slots
    // 1, 3 and 4 visible, l.tiles[1] places slot 3.
    for (size_t i = 0; i < shown.size(); ++i) {
        const int slot = shown[i];
        const core::TileRect& t = l.tiles[i];
        tiles_[slot]->move(t.left, t.top);
        nameLabel(slot)->move(nameLabel(slot)->x(), core::NameRowTop(t.top));
        // The score row depends on the name's line height as well as the tile's.
        scoreLabel(slot)->move(scoreLabel(slot)->x(), core::ScoreRowTop(t.top, t.height, core::LineHeight(l.nameSize)));
    }
    if (ranking_) ranking_->tilesPlaced();
    requestRecentre();
}
