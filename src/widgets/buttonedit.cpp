/*
 * Adds a trailing icon to a line edit and turns its trigger into buttonClicked(). The icon and the
 * program both go through clickButton(), which does nothing while the field is disabled.
 */
#include "widgets/buttonedit.h"

#include <QAction>
#include <QPainter>
#include <QPixmap>

#include "widgets/oneline.h"

namespace widgets {
namespace {

// A small magnifying glass.
QIcon lookupGlyph() {
    QPixmap glyph(16, 16);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.6));
    p.drawEllipse(QRectF(2.5, 2.5, 7.5, 7.5));
    p.setPen(QPen(QColor(40, 40, 40), 2.4, Qt::SolidLine, Qt::RoundCap));
    // The ring's edge lies near (8.9, 8.9) on this diagonal; the handle's round cap overlaps it.
    p.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
    return QIcon(glyph);
}

}  // namespace

ButtonEdit::ButtonEdit(QWidget* parent) : QLineEdit(parent) {
    lookup_ = addAction(lookupGlyph(), QLineEdit::TrailingPosition);
    lookup_->setToolTip(QStringLiteral("浏览…"));
    connect(lookup_, &QAction::triggered, this, &ButtonEdit::clickButton);
    KeepOnOneLine(this);
    resize(121, 21);
}

void ButtonEdit::clickButton() {
    if (isEnabled()) emit buttonClicked();
}

}  // namespace widgets
