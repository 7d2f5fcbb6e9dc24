#pragma once
// A single-line text field with a small lookup button at its right end. Line breaks that
// reach it become blanks (KeepOnOneLine).
#include <QLineEdit>

class QAction;

namespace widgets {

class ButtonEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ButtonEdit(QWidget* parent = nullptr);
    QAction* lookupAction() const { return lookup_; }
    // Presses the lookup button.
    void clickButton();

signals:
    void buttonClicked();

private:
    QAction* lookup_;
};

}  // namespace widgets
