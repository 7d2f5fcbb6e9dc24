// Loading the settings file and the team-name file into the controls, once, at creation.
#include <QLineEdit>

#include "dialog/form2.h"
#include "core/ansi.h"
#include "widgets/buttonedit.h"
#include "widgets/checkbox.h"
#include "widgets/colorpicker.h"
#include "widgets/combobox.h"
#include "core/failure.h"
#include "widgets/fontpicker.h"
#include "widgets/spinner.h"
#include "core/keys.h"
#include "core/settings.h"
#include "core/settingsvalues.h"

std::array<TForm2::Binding, 27> TForm2::bindings() const {
    using C = Conversion;
    return {{
        {core::key::beijing_pic, C::Text, RzButtonEdit1},
        {core::key::cansaiduibeijing_pic, C::Text, RzButtonEdit2},
        {core::key::Pic_height, C::Integer, RzSpinner8},
        {core::key::Pic_width, C::Integer, RzSpinner4},
        {core::key::Pic1ToPic2_space, C::Integer, RzSpinner6},
        {core::key::Pic1ToPic6_space, C::Integer, RzSpinner7},
        {core::key::Pic1_top, C::Integer, RzSpinner5},
        {core::key::Pic1_left, C::Integer, RzSpinner3},
        {core::key::zhubiaoti_caption, C::Text, Edit1},
        {core::key::zhubiaoti_fontcolor, C::Colour, RzColorEdit3},
        {core::key::zhubiaoti_fontsize, C::Integer, RzSpinner9},
        {core::key::zhubiaoti_fontname, C::FontName, RzFontComboBox1},
        {core::key::zhubiaoti_top, C::Integer, RzSpinner10},
        {core::key::zhubiaoti_left, C::Integer, RzSpinner11},
        {core::key::zhubiaoti_juzhong, C::YesNo, CheckBox1},
        {core::key::cansaidui_count, C::TrimmedText, ComboBox1},
        {core::key::duiming_fontcolor, C::Colour, RzColorEdit1},
        {core::key::duiming_fontsize, C::Integer, RzSpinner1},
        {core::key::duiming_fontname, C::FontName, RzFontComboBox3},
        {core::key::chushifenzhi, C::TrimmedText, ComboBox2},
        {core::key::jiajianfenzhi, C::TrimmedText, ComboBox3},
        {core::key::fenzhi_fontcolor, C::Colour, RzColorEdit2},
        {core::key::fenzhi_fontsize, C::Integer, RzSpinner2},
        {core::key::fenzhi_fontname, C::FontName, RzFontComboBox2},
        {core::key::jiafenyinxiao, C::Text, RzButtonEdit3},
        {core::key::jianfenyinxiao, C::Text, RzButtonEdit4},
        {core::key::kaiqiyinxiao, C::OnOff, CheckBox2},
    }};
}

namespace {

// Puts the key's value into its control; false when a number was needed and the value is none.
bool load(const TForm2::Binding& b, const core::SettingsValues& settings) {
    using C = TForm2::Conversion;
    switch (b.conversion) {
    case C::Text:
    case C::TrimmedText:
        // Set by the program: a combo box's change handler does not run.
        TForm2::setAnsiText(TForm2::textFieldOf(b.control), settings.text(b.key));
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
        static_cast<widgets::FontPicker*>(b.control)->setFontName(core::fromAnsi(settings.text(b.key)));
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

void TForm2::FormCreate() {
    // The file is read once; the loading group ends at the first number that is none.
    const core::SettingsValues settings = core::SettingsValues::Read();
    const auto table = bindings();
    loadEnd_ = {};
    loadedCount_ = 0;
    for (const Binding& b : table) {
        if (!load(b, settings)) {
            loadEnd_ = b.key;
            break;
        }
        ++loadedCount_;
    }
    loadedValues_.clear();
    for (const Binding& b : table) loadedValues_.push_back(valueOf(b));
    // The names are another file: loaded however far the settings went.
    const core::TeamNames names = core::LoadTeamNames();
    Memo1.assign(names.begin(), names.end());
}
