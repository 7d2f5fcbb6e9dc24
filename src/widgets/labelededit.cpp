/*
 * Pairs a line edit with a label that is its sibling, not its child, so that the label can lie
 * outside the field's rectangle. Being separate, the label does not follow by itself: the move,
 * resize and change handlers pass on place, font and enabled state.
 */
#include "widgets/labelededit.h"

#include <QMouseEvent>

#include "widgets/oneline.h"

namespace widgets {

LabeledEdit::LabeledEdit(QWidget* parent) : QLineEdit(parent), label_(new QLabel(parent)) {
    label_->setBuddy(this);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    KeepOnOneLine(this);
    resize(121, 21);
}

void LabeledEdit::setCaption(const QString& caption) {
    label_->setText(caption);
    placeLabel();
}

void LabeledEdit::placeLabel() {
    const QSize size(label_->fontMetrics().horizontalAdvance(label_->text()),
                     std::max(13, label_->fontMetrics().height()));
    // With a label 20 pixels high and the field at y = 100, the label's top is 100 - 20 - 3 = 77.
    label_->setGeometry(x(), y() - size.height() - 3, size.width(), size.height());
}

void LabeledEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    QLineEdit::mousePressEvent(event);
}

void LabeledEdit::mouseReleaseEvent(QMouseEvent* event) {
    // Worked out before pressed_ is cleared below, but emitted only after the base class has
    // handled the release, so that a slot finds the field done with the mouse.
    const bool click = event->button() == Qt::LeftButton && pressed_ && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) pressed_ = false;
    QLineEdit::mouseReleaseEvent(event);
    if (click && isEnabled()) emit clicked();
}

void LabeledEdit::moveEvent(QMoveEvent* event) {
    QLineEdit::moveEvent(event);
    placeLabel();
}

void LabeledEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeLabel();
}

void LabeledEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) label_->setEnabled(isEnabled());
    else if (event->type() == QEvent::FontChange) {
        label_->setFont(font());
        placeLabel();
    }
    QLineEdit::changeEvent(event);
}

}  // namespace widgets
