#pragma once
// An editable drop-down list: any text can be typed or an item picked, typed text is completed
// from the items, 8 rows visible. userChanged() fires only for the operator's typing or
// picking, never when the program sets the text. Line breaks that reach its text become
// blanks (KeepOnOneLine).
#include <QComboBox>

namespace widgets {

class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);
    // Sets the text without firing userChanged().
    void setText(const QString& text);
    QString text() const { return currentText(); }
    void showPopup() override;
    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

signals:
    void userChanged();

private:
    void selectEntryOfText();
    bool listOpen_ = false;  // a pick from the open list is the operator's
    bool stepping_ = false;  // so is a step to the next or previous entry by key or wheel
};

}  // namespace widgets
