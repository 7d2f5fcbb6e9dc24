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

signals:
    void userChanged();
};

}  // namespace widgets
