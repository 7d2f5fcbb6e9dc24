/*
 * Distributes layout items over side-by-side tracks, each item under the shortest track so far,
 * and works out the size that results. place() makes the distribution for a given track count,
 * sizeOf() turns it into an outer size, and tracksFor() picks the count for a width.
 * heightForWidth() and setGeometry() both go through tracksFor() and place(), so the height told
 * for a width belongs to the same distribution that is laid out. The items are owned here until
 * takeAt() hands them over.
 */
#include "widgets/columnflow.h"

#include <QWidget>
#include <algorithm>

namespace widgets {

ColumnFlowLayout::ColumnFlowLayout(QWidget* parent, int spacing) : QLayout(parent) { setSpacing(spacing); }

ColumnFlowLayout::~ColumnFlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void ColumnFlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* ColumnFlowLayout::takeAt(int index) {
    // The null past the end is also what ends the destructor's loop.
    if (index < 0 || index >= items_.size()) return nullptr;
    return items_.takeAt(index);
}

ColumnFlowLayout::Placed ColumnFlowLayout::place(int tracks) const {
    Placed p;
    p.tracks.resize(tracks);
    p.widths.fill(0, tracks);
    p.heights.fill(0, tracks);
    for (int i = 0; i < items_.size(); ++i) {
        if (items_[i]->isEmpty()) continue;
        // min_element gives the first of equals, so ties go to the left. With heights 100, 50 and
        // 30, spacing 16 and two tracks, the third item goes under the second: 50 + 16 + 30 = 96.
        const int t = int(std::min_element(p.heights.begin(), p.heights.end()) - p.heights.begin());
        const QSize hint = items_[i]->sizeHint().expandedTo(items_[i]->minimumSize());
        if (!p.tracks[t].isEmpty()) p.heights[t] += spacing();
        p.tracks[t].append(i);
        p.heights[t] += hint.height();
        p.widths[t] = std::max(p.widths[t], hint.width());
    }
    // The last of a track may shrink to its least.
    for (int t = 0; t < tracks; ++t)
        if (!p.tracks[t].isEmpty()) {
            QLayoutItem* last = items_[p.tracks[t].last()];
            // In that example, a third item with a least height of 10 gives back 20, and its track
            // needs 76.
            p.heights[t] -= last->sizeHint().expandedTo(last->minimumSize()).height() - last->minimumSize().height();
        }
    return p;
}

QSize ColumnFlowLayout::sizeOf(const Placed& p) const {
    int width = 0, height = 0, used = 0;
    for (int t = 0; t < p.tracks.size(); ++t) {
        if (p.tracks[t].isEmpty()) continue;
        width += (used++ ? spacing() : 0) + p.widths[t];
        height = std::max(height, p.heights[t]);
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

int ColumnFlowLayout::tracksFor(int width) const {
    // Counts down, so the first fit has the most tracks; one track is returned even when it is too
    // wide.
    for (int t = std::max<int>(1, int(items_.size())); t > 1; --t)
        if (sizeOf(place(t)).width() <= width) return t;
    return 1;
}

QList<ColumnFlowLayout::Arrangement> ColumnFlowLayout::arrangements() const {
    QList<Arrangement> all;
    // Gives one entry even without items, which first() and last() in the callers rely on.
    for (int t = std::max<int>(1, int(items_.size())); t >= 1; --t) all.append({t, sizeOf(place(t))});
    return all;
}

QSize ColumnFlowLayout::sizeFor(const QSize& room, int scrollBarWidth) const {
    const QList<Arrangement> all = arrangements();
    const Arrangement* best = nullptr;
    const auto area = [](const QSize& s) { return qint64(s.width()) * s.height(); };
    // The strict comparison keeps the earlier arrangement, the one with more tracks, when areas
    // are equal.
    for (const Arrangement& a : all)
        if (a.size.width() <= room.width() && a.size.height() <= room.height() && (!best || area(a.size) < area(best->size)))
            best = &a;
    if (best) return best->size;
    for (const Arrangement& a : all)
        if (a.size.width() + scrollBarWidth <= room.width()) return {a.size.width() + scrollBarWidth, room.height()};
    return QSize(all.last().size.width() + scrollBarWidth, room.height()).boundedTo(room);
}

int ColumnFlowLayout::heightForWidth(int width) const { return sizeOf(place(tracksFor(width))).height(); }

// Across, one track is all it needs; down, what that width takes is told by heightForWidth.
QSize ColumnFlowLayout::minimumSize() const {
    const QSize one = sizeOf(place(1));
    return {one.width(), 0};
}

QSize ColumnFlowLayout::sizeHint() const { return arrangements().first().size; }

void ColumnFlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    // The full width, since sizeOf() counts the margins too.
    const Placed p = place(tracksFor(rect.width()));
    int left = inner.left();
    for (int t = 0; t < p.tracks.size(); ++t) {
        if (p.tracks[t].isEmpty()) continue;
        int top = inner.top();
        for (int k = 0; k < p.tracks[t].size(); ++k) {
            QLayoutItem* item = items_[p.tracks[t][k]];
            const bool last = k == p.tracks[t].size() - 1;
            const int hint = item->sizeHint().expandedTo(item->minimumSize()).height();
            const int least = item->minimumSize().height();
            // bottom() is the last row inside, hence the + 1: bottom 199 and top 116 leave 84. An
            // item whose least is more runs past the rectangle.
            const int height = last ? std::max(least, inner.bottom() + 1 - top) : hint;
            item->setGeometry(QRect(left, top, p.widths[t], height));
            top += height + spacing();
        }
        left += p.widths[t] + spacing();
    }
}

}  // namespace widgets
