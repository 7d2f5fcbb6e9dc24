/*
 * Puts the loaded team names into ten fields and opens or closes those fields to suit the typed
 * team count; no state is kept here, as the widgets reached through Controls hold it all.
 */
#include "dialog/namefields.h"

#include <QLineEdit>

#include "core/failure.h"
#include "core/slotmap.h"
#include "dialog/controls.h"
#include "dialog/controltext.h"
#include "widgets/combobox.h"
#include "widgets/labelededit.h"

namespace dialog {

void FillNameFields(const Controls& c, const std::vector<std::string>& lines) {
    core::guarded([&] {
        for (size_t n = 1; n <= 10; ++n) SetAnsiText(c.teamNames[n], n <= lines.size() ? lines[n - 1] : std::string());
    });
}

void ApplyTeamCount(const Controls& c) {
    // All fields open first, so a raised count reopens those that a smaller one closed; the unused
    // are closed again below.
    for (size_t n = 1; n <= 10; ++n) c.teamNames[n]->setEnabled(true);
    // Compared exactly as typed; text that has no cp936 form matches no count.
    const std::string count = AnsiText(c.teamCount->lineEdit()).value_or(std::string("\x01"));
    const core::SlotUse used = core::SlotsUsed(count);
    for (size_t n = 1; n <= 10; ++n)
        if (!used[n]) {
            c.teamNames[n]->clear();
            c.teamNames[n]->setEnabled(false);
        }
}

void EmptyNameField(const Controls& c, int slot) {
    widgets::LabeledEdit* field = c.teamNames[size_t(slot)];
    if (field->isEnabled()) field->clear();
}

}  // namespace dialog
