// The ten name fields: filled at each showing, enabled and emptied by the team count,
// emptied by a click.
#include <QLineEdit>

#include "dialog/form2.h"
#include "core/slotmap.h"
#include "widgets/combobox.h"
#include "core/failure.h"
#include "widgets/labelededit.h"

void TForm2::FormShow() {
    core::guarded([&] {
        for (int n = 1; n <= 10; ++n)
            setAnsiText(LabeledEdit[n], size_t(n) <= Memo1.size() ? Memo1[size_t(n - 1)] : std::string());
    });
}

void TForm2::ComboBox1Change() {
    for (int n = 1; n <= 10; ++n) LabeledEdit[n]->setEnabled(true);
    // Compared exactly as typed; text that has no cp936 form matches no count.
    const std::string count = ansiText(ComboBox1->lineEdit()).value_or(std::string("\x01"));
    const core::SlotUse used = core::SlotsUsed(count);
    for (int n = 1; n <= 10; ++n)
        if (!used[size_t(n)]) {
            LabeledEdit[n]->clear();
            LabeledEdit[n]->setEnabled(false);
        }
}

void TForm2::LabeledEditClick(int slot) {
    if (LabeledEdit[slot]->isEnabled()) LabeledEdit[slot]->clear();
}
