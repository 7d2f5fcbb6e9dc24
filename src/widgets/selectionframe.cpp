/*
 * Lays a widget around a box and masks it to a ring, painted as two nested bands. surround() sets
 * the geometry, and a change of size leads to resizeEvent, which cuts the mask anew.
 */
#include "widgets/selectionframe.h"

#include <QPainter>
#include <QRegion>

namespace widgets {

SelectionFrame::SelectionFrame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void SelectionFrame::surround(const QRect& box) {
    // A 100x80 box at (50, 50) gets a 112x92 frame at (44, 44).
    setGeometry(box.adjusted(-kWidth, -kWidth, kWidth, kWidth));
    raise();
    show();
}

void SelectionFrame::resizeEvent(QResizeEvent*) {
    // Only the ring is ours: what lies inside is neither covered nor repainted.
    setMask(QRegion(rect()) - QRegion(rect().adjusted(kWidth, kWidth, -kWidth, -kWidth)));
}

void SelectionFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect outer = rect();
    const QRect middle = outer.adjusted(kWidth / 2, kWidth / 2, -kWidth / 2, -kWidth / 2);
    p.fillRect(outer, QColor::fromRgba(kLight));
    // Leaves 3 light pixels outside; the mask cuts the dark fill down to the next 3.
    p.fillRect(middle, QColor::fromRgba(kDark));
}

}  // namespace widgets
