/*
 * Holds back the effects of a pass over labels 1 to 21 until its end. begin snapshots widths,
 * width answers from that snapshot, placeLeft only records, and end needs an earlier begin because
 * it reads labels_.
 */
#include "board/recentre.h"

#include "widgets/aalabel.h"

void RecentrePass::begin(const Labels& labels, const std::array<bool, 22>& drawing) {
    // Only the address is kept, so the array must outlive the pass.
    labels_ = &labels;
    drawing_ = drawing;
    for (int i = 1; i <= 21; ++i) {
        width_[i] = drawing[i] ? labels[i]->textSize().width() : labels[i]->width();
        moved_[i] = false;
    }
}

int RecentrePass::indexOf(const widgets::AALabel* label) const {
    for (int i = 1; i <= 21; ++i)
        if ((*labels_)[i] == label) return i;
    return 0;
}

int RecentrePass::width(const widgets::AALabel* label) const {
    const int i = active() ? indexOf(label) : 0;
    return i ? width_[i] : label->width();
}

bool RecentrePass::placeLeft(const widgets::AALabel* label, int left) {
    const int i = active() ? indexOf(label) : 0;
    if (!i) return false;
    left_[i] = left;
    moved_[i] = true;
    return true;
}

void RecentrePass::end() {
    const Labels& labels = *labels_;
    // Cleared before labels change, so calls they trigger find no active pass.
    labels_ = nullptr;
    for (int i = 1; i <= 21; ++i) {
        widgets::AALabel* label = labels[i];
        const QPoint place(moved_[i] ? left_[i] : label->x(), label->y());
        if (drawing_[i]) label->drawNowAt(place);
        else if (place != label->pos()) label->move(place);
    }
}
