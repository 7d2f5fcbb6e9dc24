/*
 * Shows one colour value in a field that looks like a combo box and drops down a grid of swatches
 * to pick another. Mouse and keys lead to showPalette(), which builds the popup on first use and
 * afterwards just places and shows it. A clicked cell calls choose(), which stores the value
 * through setValue() and emits picked(); a setValue() from the program emits nothing.
 */
#include "widgets/colorpicker.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>

namespace widgets {
namespace {

constexpr int32_t rgb(int r, int g, int b) { return colourValue(r, g, b); }

// An exact match in the table wins; another colour gives its hex form, and a value that is no
// colour gives its decimal number. rgb(255, 128, 0), held as 0x0080FF, becomes "#FF8000", and
// 0x1FFFFFFF becomes "536870911".
QString nameOf(int32_t value) {
    struct Named { int32_t value; const char* name; };
    static const Named names[] = {
        {rgb(0, 0, 0), "黑色"},         {rgb(128, 0, 0), "栗色"},     {rgb(0, 128, 0), "绿色"},
        {rgb(128, 128, 0), "橄榄色"},   {rgb(0, 0, 128), "藏青色"},   {rgb(128, 0, 128), "紫色"},
        {rgb(0, 128, 128), "深青色"},   {rgb(128, 128, 128), "灰色"}, {rgb(192, 192, 192), "银色"},
        {rgb(255, 0, 0), "红色"},       {rgb(0, 255, 0), "亮绿色"},   {rgb(255, 255, 0), "黄色"},
        {rgb(0, 0, 255), "蓝色"},       {rgb(255, 0, 255), "紫红色"}, {rgb(0, 255, 255), "青色"},
        {rgb(255, 255, 255), "白色"},
    };
    for (const Named& n : names)
        if (n.value == value) return QString::fromUtf8(n.name);
    const QColor c = colourOf(value);
    if (c.isValid()) return c.name(QColor::HexRgb).toUpper();
    return QString::number(value);
}

}  // namespace

const std::vector<int32_t>& ColorPicker::colours() {
    // Eight columns of six rows: the familiar basic colours.
    static const std::vector<int32_t> colours = {
        rgb(255, 128, 128), rgb(255, 255, 128), rgb(128, 255, 128), rgb(0, 255, 128),
        rgb(128, 255, 255), rgb(0, 128, 255),   rgb(255, 128, 192), rgb(255, 128, 255),
        rgb(255, 0, 0),     rgb(255, 255, 0),   rgb(128, 255, 0),   rgb(0, 255, 64),
        rgb(0, 255, 255),   rgb(0, 128, 192),   rgb(128, 128, 192), rgb(255, 0, 255),
        rgb(128, 64, 64),   rgb(255, 128, 64),  rgb(0, 255, 0),     rgb(0, 128, 128),
        rgb(0, 64, 128),    rgb(128, 128, 255), rgb(128, 0, 64),    rgb(255, 0, 128),
        rgb(128, 0, 0),     rgb(255, 128, 0),   rgb(0, 128, 0),     rgb(0, 128, 64),
        rgb(0, 0, 255),     rgb(0, 0, 160),     rgb(128, 0, 128),   rgb(128, 0, 255),
        rgb(64, 0, 0),      rgb(128, 64, 0),    rgb(0, 64, 0),      rgb(0, 64, 64),
        rgb(0, 0, 128),     rgb(0, 0, 64),      rgb(64, 0, 64),     rgb(64, 0, 128),
        rgb(0, 0, 0),       rgb(128, 128, 0),   rgb(128, 128, 64),  rgb(128, 128, 128),
        rgb(64, 128, 128),  rgb(192, 192, 192), rgb(128, 64, 128),  rgb(255, 255, 255),
    };
    return colours;
}

ColorPicker::ColorPicker(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    resize(121, 21);
}

// Takes a value of any range. One outside 0..0xFFFFFF is painted as no colour, while the tooltip
// shows its number.
void ColorPicker::setValue(int32_t value) {
    value_ = value;
    setToolTip(nameOf(value));
    update();
}

// The signal comes last, so that a slot on picked() finds the popup hidden and value() already
// changed. It is emitted even when the colour picked is the one already held.
void ColorPicker::choose(int32_t value) {
    if (popup_) popup_->hide();
    setValue(value);
    emit picked(value);
}

void ColorPicker::showPalette() {
    if (!isEnabled()) return;
    // Built once and kept. The popup is a child of this widget and is deleted with it, so the
    // cells' connections need no cleanup.
    if (!popup_) {
        popup_ = new QFrame(this, Qt::Popup);
        popup_->setFrameShape(QFrame::StyledPanel);
        auto* grid = new QGridLayout(popup_);
        grid->setContentsMargins(3, 3, 3, 3);
        grid->setSpacing(2);
        const auto& colours = ColorPicker::colours();
        for (size_t i = 0; i < colours.size(); ++i) {
            const int32_t c = colours[i];
            auto* cell = new QToolButton(popup_);
            cell->setFixedSize(18, 18);
            cell->setAutoRaise(true);
            cell->setToolTip(nameOf(c));
            QPixmap swatch(12, 12);
            swatch.fill(colourOf(c));
            {
                // The block ends the painter before the pixmap is made into an icon.
                QPainter p(&swatch);
                p.setPen(Qt::gray);
                p.drawRect(0, 0, 11, 11);
            }
            cell->setIcon(QIcon(swatch));
            cell->setProperty("colourValue", c);
            connect(cell, &QToolButton::clicked, this, [this, c] { choose(c); });
            // Fills the grid row by row, so the order of colours() is the layout: entry 19,
            // counted from 0, goes to row 2, column 3.
            grid->addWidget(cell, int(i / 8), int(i % 8));
        }
    }
    // The placing below reads the popup's width and height, so its size has to be settled before
    // it is shown.
    popup_->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // With no room below, the popup goes above the field: taking off both heights puts its
        // lower end at the field's top. For a field at y 1000, 21 high, and a popup 130 high, 1021
        // becomes 870, and 870 + 130 is 1000.
        if (at.y() + popup_->height() > area.bottom()) at.ry() -= height() + popup_->height();
        if (at.x() + popup_->width() > area.right()) at.rx() = area.right() - popup_->width();
    }
    popup_->move(at);
    popup_->show();
}

void ColorPicker::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        showPalette();
    }
}

void ColorPicker::keyPressEvent(QKeyEvent* event) {
    const bool open = event->key() == Qt::Key_F4 || event->key() == Qt::Key_Space ||
                      ((event->modifiers() & Qt::AltModifier) && event->key() == Qt::Key_Down);
    // Other keys go to QWidget, which leaves them unaccepted so that the parent can act on them.
    if (open) showPalette();
    else QWidget::keyPressEvent(event);
}

void ColorPicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = false;
    option.frame = true;
    style()->drawComplexControl(QStyle::CC_ComboBox, &option, &p, this);
    // The style decides where its edit field lies, so asking it keeps the swatch and text clear of
    // the drop-down arrow.
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                QStyle::SC_ComboBoxEditField, this);
    const QRect swatch(field.left() + 2, field.top() + 2, 22, field.height() - 4);
    const QColor c = colourOf(value_);
    if (c.isValid()) {
        p.fillRect(swatch, c);
        p.setPen(QColor(96, 96, 96));
        p.drawRect(swatch.adjusted(0, 0, -1, -1));
    } else {
        // No colour: an empty frame crossed out.
        p.setPen(QColor(160, 160, 160));
        p.drawRect(swatch.adjusted(0, 0, -1, -1));
        p.drawLine(swatch.topRight(), swatch.bottomLeft());
    }
    // The text starts 28 pixels into the field: 2 before the swatch, 22 for it and 4 after it.
    QRect text = field.adjusted(swatch.width() + 6, 0, 0, 0);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
               c.isValid() ? nameOf(value_) : QStringLiteral("无"));
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = field;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

}  // namespace widgets
