#pragma once
// A check box whose change by the program (setChecked) fires Click() exactly as a click by the
// user does.
#include <QCheckBox>

namespace widgets {

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);

signals:
    void Click();
};

}  // namespace widgets
