#pragma once
// A single-line text field with its caption label 3 pixels above its left edge. A press and
// release of the left button inside an enabled field is a click; reaching it by Tab is not.
// Line breaks that reach it become blanks (KeepOnOneLine).
#include <QLabel>
#include <QLineEdit>

namespace widgets {

class LabeledEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LabeledEdit(QWidget* parent = nullptr);
    QLabel* EditLabel() const { return label_; }
    void setCaption(const QString& caption);
    // Puts the label back above the field (done on every move and resize once shown).
    void placeLabel();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QLabel* label_;
    bool pressed_ = false;
};

}  // namespace widgets
