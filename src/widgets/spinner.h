#pragma once
// An integer between a minus and a plus button. Every value is held within the spinner's
// range, whether put in by the program, stepped or typed.
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace widgets {

class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(QWidget* parent = nullptr);

    // The value; typed text beyond the range counts as the nearer end.
    int value() const;
    void setValue(int value);
    void setValue(long long value);
    void setRange(int minimum, int maximum);
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    int increment() const { return increment_; }
    void setIncrement(int increment) { increment_ = increment; }

    // One press of the minus or the plus button.
    void stepDown() { step(-1); }
    void stepUp() { step(+1); }

    QLineEdit* editor() const { return edit_; }
    QToolButton* minusButton() const { return minus_; }
    QToolButton* plusButton() const { return plus_; }

protected:
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(int direction);
    void display(int value);
    int clamp(long long value) const;

    QLineEdit* edit_;
    QToolButton* minus_;
    QToolButton* plus_;
    int min_ = 0;
    int max_ = 1000;
    int increment_ = 1;
    int value_ = 0;
};

}  // namespace widgets
