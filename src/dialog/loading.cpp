// Loading the settings file and the team-name file into the controls, once, at creation.
#include <QLineEdit>

#include "dialog/settingsdialog.h"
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

std::array<SettingsDialog::Binding, 27> SettingsDialog::bindings() const {
    using C = Conversion;
    return {{
        {core::key::beijing_pic, C::Text, backgroundPicture},
        {core::key::cansaiduibeijing_pic, C::Text, tilePicture},
        {core::key::Pic_height, C::Integer, tileHeight},
        {core::key::Pic_width, C::Integer, tileWidth},
        {core::key::Pic1ToPic2_space, C::Integer, columnGap},
        {core::key::Pic1ToPic6_space, C::Integer, rowGap},
        {core::key::Pic1_top, C::Integer, firstTileTop},
        {core::key::Pic1_left, C::Integer, firstTileLeft},
        {core::key::zhubiaoti_caption, C::Text, titleText},
        {core::key::zhubiaoti_fontcolor, C::Colour, titleColour},
        {core::key::zhubiaoti_fontsize, C::Integer, titleSize},
        {core::key::zhubiaoti_fontname, C::FontName, titleFont},
        {core::key::zhubiaoti_top, C::Integer, titleTop},
        {core::key::zhubiaoti_left, C::Integer, titleLeft},
        {core::key::zhubiaoti_juzhong, C::YesNo, titleCentred},
        {core::key::cansaidui_count, C::TrimmedText, teamCount},
        {core::key::duiming_fontcolor, C::Colour, nameColour},
        {core::key::duiming_fontsize, C::Integer, nameSize},
        {core::key::duiming_fontname, C::FontName, nameFont},
        {core::key::chushifenzhi, C::TrimmedText, initialScore},
        {core::key::jiajianfenzhi, C::TrimmedText, scoreStep},
        {core::key::fenzhi_fontcolor, C::Colour, scoreColour},
        {core::key::fenzhi_fontsize, C::Integer, scoreSize},
        {core::key::fenzhi_fontname, C::FontName, scoreFont},
        {core::key::jiafenyinxiao, C::Text, addSound},
        {core::key::jianfenyinxiao, C::Text, subtractSound},
        {core::key::kaiqiyinxiao, C::OnOff, soundOn},
    }};
}

namespace {

// Puts the key's value into its control; false when a number was needed and the value is none.
bool load(const SettingsDialog::Binding& b, const core::SettingsValues& settings) {
    using C = SettingsDialog::Conversion;
    switch (b.conversion) {
    case C::Text:
    case C::TrimmedText:
        // Set by the program: a combo box's change handler does not run.
        SettingsDialog::setAnsiText(SettingsDialog::textFieldOf(b.control), settings.text(b.key));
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

void SettingsDialog::loadFiles() {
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
    teamNameLines.assign(names.begin(), names.end());
}
