/*
 * Joins a text field and two buttons into one integer input. The field's text is the live value:
 * value() parses it at each call, and value_ keeps the last number displayed. Buttons, arrow keys
 * and wheel all go through step(), which reads the text, adds the increment and clamps. Changes
 * end in display(), which sets value_ and the text together but does not clamp, so callers pass a
 * number already in range.
 */
#include "widgets/spinner.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

namespace widgets {

Spinner::Spinner(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto makeButton = [this](const QString& text) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setFixedWidth(18);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        return b;
    };
    minus_ = makeButton(QStringLiteral("-"));
    edit_ = new QLineEdit(this);
    edit_->setAlignment(Qt::AlignCenter);
    // Digits only; the range is enforced when the value is read, so a person can type freely.
    edit_->setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9]{0,10}"), edit_));
    edit_->installEventFilter(this);
    plus_ = makeButton(QStringLiteral("+"));
    row->addWidget(minus_);
    row->addWidget(edit_, 1);
    row->addWidget(plus_);
    // The field takes the focus; the spinner itself is no tab stop.
    setFocusPolicy(Qt::NoFocus);
    connect(minus_, &QToolButton::clicked, this, [this] { stepDown(); });
    connect(plus_, &QToolButton::clicked, this, [this] { stepUp(); });
    connect(edit_, &QLineEdit::editingFinished, this, [this] { display(value()); });
    resize(121, 21);
    display(value_);
}

// Takes a long long so that sums and typed numbers beyond int are cut to the range before the
// cast. std::clamp needs min_ <= max_, which setRange() keeps.
int Spinner::clamp(long long value) const {
    return int(std::clamp<long long>(value, min_, max_));
}

// With the range 0 to 1000, a typed 5000 reads as 1000, while an empty field or a lone minus gives
// value_.
int Spinner::value() const {
    bool ok = false;
    const long long typed = edit_->text().toLongLong(&ok);
    return ok ? clamp(typed) : value_;
}

void Spinner::setValue(int value) { display(clamp(value)); }
void Spinner::setValue(long long value) { display(clamp(value)); }

void Spinner::setRange(int minimum, int maximum) {
    min_ = minimum;
    max_ = std::max(minimum, maximum);
    display(clamp(value_));
}

void Spinner::display(int value) {
    value_ = value;
    const QString text = QString::number(value);
    // setText() moves the cursor to the end and drops the selection, so equal text is left alone.
    if (edit_->text() != text) edit_->setText(text);
}

void Spinner::step(int direction) {
    if (!isEnabled()) return;
    display(clamp((long long)value() + (long long)direction * increment_));
}

// Up and Down step the value; the field is the spinner's only control that takes keys.
bool Spinner::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            key == Qt::Key_Up ? stepUp() : stepDown();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Spinner::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta > 0) stepUp();
    else if (delta < 0) stepDown();
    // Accepted even when nothing was stepped, so that the wheel does not also scroll a parent.
    event->accept();
}

void Spinner::changeEvent(QEvent* event) {
    // Disabling settles text still being typed, as finishing the edit would.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) display(value());
    QWidget::changeEvent(event);
}

}  // namespace widgets
