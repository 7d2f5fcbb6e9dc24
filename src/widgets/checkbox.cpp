#include "widgets/checkbox.h"

namespace widgets {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
    // Every change of state, by the user or the program, is a click.
    connect(this, &QCheckBox::toggled, this, [this] { emit Click(); });
}

}  // namespace widgets
