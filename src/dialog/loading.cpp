#include "dialog/loading.h"

#include <QLineEdit>

#include "core/ansi.h"
#include "core/keys.h"
#include "core/settings.h"
#include "core/settingsvalues.h"
#include "dialog/bindings.h"
#include "dialog/controltext.h"
#include "widgets/checkbox.h"
#include "widgets/colorpicker.h"
#include "widgets/fontpicker.h"
#include "widgets/spinner.h"

namespace dialog {
namespace {

// Puts the key's value into its control; false when a number was needed and the value is none.
bool load(const Binding& b, const core::SettingsValues& settings) {
    using C = Conversion;
    switch (b.conversion) {
    case C::Text:
    case C::TrimmedText:
        // Set by the program: a combo box's change handler does not run.
        SetAnsiText(TextFieldOf(b.control), settings.text(b.key));
        return true;
    case C::Integer:
    case C::Colour: {
        const auto value = settings.integer(b.key);
        if (!value) return false;
        if (b.conversion == C::Integer) static_cast<widgets::Spinner*>(b.control)->setValue(*value);
        else static_cast<widgets::ColorPicker*>(b.control)->setValue(*value);
        return true;
    }
    case C::FontName:
        // An absent key selects no font (its text would be the key's own name).
        static_cast<widgets::FontPicker*>(b.control)->setFontName(settings.has(b.key) ? core::fromAnsi(settings.text(b.key)) : QString());
        return true;
    case C::YesNo:
    case C::OnOff: {
        // Exact bytes; any other text leaves the box as it is. A change fires its click.
        const std::string value = settings.text(b.key);
        const bool yesNo = b.conversion == C::YesNo;
        auto* box = static_cast<widgets::CheckBox*>(b.control);
        if (value == (yesNo ? core::kYes : "1")) box->setChecked(true);
        else if (value == (yesNo ? core::kNo : "0")) box->setChecked(false);
        return true;
    }
    }
    return true;
}

}  // namespace

Files LoadFiles(const Controls& controls) {
    const core::SettingsValues settings = core::SettingsValues::Read();
    const auto table = Bindings(controls);
    Files files;
    for (const Binding& b : table) {
        if (!load(b, settings)) {
            files.loadEnd = b.key;
            break;
        }
        ++files.loadedCount;
    }
    for (const Binding& b : table) files.loadedValues.push_back(ValueOf(b));
    for (const Binding& b : table) files.inFile.push_back(settings.has(b.key));
    const core::TeamNames names = core::LoadTeamNames();
    files.teamNameLines.assign(names.begin(), names.end());
    return files;
}

}  // namespace dialog
