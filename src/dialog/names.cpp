// The ten name fields: filled at each showing, enabled and emptied by the team count,
// emptied by a click.
#include <QLineEdit>

#include "dialog/settingsdialog.h"
#include "core/slotmap.h"
#include "widgets/combobox.h"
#include "core/failure.h"
#include "widgets/labelededit.h"

void SettingsDialog::fillNameFields() {
    core::guarded([&] {
        for (int n = 1; n <= 10; ++n)
            setAnsiText(teamNames[n], size_t(n) <= teamNameLines.size() ? teamNameLines[size_t(n - 1)] : std::string());
    });
}

void SettingsDialog::applyTeamCount() {
    for (int n = 1; n <= 10; ++n) teamNames[n]->setEnabled(true);
    // Compared exactly as typed; text that has no cp936 form matches no count.
    const std::string count = ansiText(teamCount->lineEdit()).value_or(std::string("\x01"));
    const core::SlotUse used = core::SlotsUsed(count);
    for (int n = 1; n <= 10; ++n)
        if (!used[size_t(n)]) {
            teamNames[n]->clear();
            teamNames[n]->setEnabled(false);
        }
}

void SettingsDialog::emptyNameField(int slot) {
    if (teamNames[slot]->isEnabled()) teamNames[slot]->clear();
}
