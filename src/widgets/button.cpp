/*
 * Paints a push button by hand, with only the focus mark left to the style. The setters and the
 * enter and leave handlers store state and ask for a repaint; paintEvent combines it with the
 * pressed, enabled and focus state of the base class.
 */
#include "widgets/button.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

#include "widgets/colour.h"

namespace widgets {

Button::Button(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setAttribute(Qt::WA_Hover);
}

void Button::setFrameColour(int32_t value) { frame_ = value; update(); }
void Button::setFaceColour(int32_t value) { face_ = value; update(); }

void Button::enterEvent(QEnterEvent* event) {
    hot_ = true;
    update();
    QPushButton::enterEvent(event);
}

void Button::leaveEvent(QEvent* event) {
    hot_ = false;
    update();
    QPushButton::leaveEvent(event);
}

void Button::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QColor face = colourOf(face_);
    const QColor frame = colourOf(frame_);
    // Pressed wins over hover: a held button shows its own face darkened, though the hover border
    // is still drawn.
    if (isDown()) face = face.darker(112);
    else if (hot_ && isEnabled()) face = QColor(255, 231, 162);  // the usual hot-track tint
    // drawRect covers one pixel more than the rectangle's size, so an 80 x 20 button needs 79 x
    // 19.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.fillRect(r, face);
    p.setPen(frame);
    p.drawRect(r);
    if (hot_ && isEnabled()) {
        p.setPen(QColor(230, 139, 44));
        p.drawRect(r.adjusted(1, 1, -1, -1));
    }
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                             QPalette::ButtonText));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

}  // namespace widgets
