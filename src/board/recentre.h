#pragma once
// The bookkeeping of one re-centring pass. During the pass the placement rules see each
// label's new size and set its new left here; at its end every label's box changes once.
#include <QPoint>
#include <array>

namespace widgets {
class AALabel;
}

class RecentrePass {
public:
    using Labels = std::array<widgets::AALabel*, 22>;  // [0] unused

    // `drawing[i]`: label i takes its new size as it is drawn with the pass.
    void begin(const Labels& labels, const std::array<bool, 22>& drawing);
    bool active() const { return labels_ != nullptr; }
    int width(const widgets::AALabel* label) const;
    // False when the pass is not running or the label is not one of its labels.
    bool placeLeft(const widgets::AALabel* label, int left);
    // Draws the labels that take a new size at their places, moves the rest.
    void end();

private:
    int indexOf(const widgets::AALabel* label) const;
    const Labels* labels_ = nullptr;
    std::array<bool, 22> drawing_{};
    std::array<int, 22> width_{};
    std::array<int, 22> left_{};
    std::array<bool, 22> moved_{};
};
