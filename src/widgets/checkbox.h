#pragma once
// A check box whose change by the program fires Click() exactly as a click by the user does.
#include <QCheckBox>

namespace widgets {

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);
    // Sets the state; when it changes, Click() fires.
    void setCheckedAndClick(bool checked) { setChecked(checked); }

signals:
    void Click();
};

}  // namespace widgets
