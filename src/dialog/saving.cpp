// Saving both files and restarting the program from them.
#include <QLineEdit>
#include <algorithm>

#include "dialog/settingsdialog.h"
#include "core/ansi.h"
#include "widgets/buttonedit.h"
#include "widgets/checkbox.h"
#include "widgets/colorpicker.h"
#include "widgets/combobox.h"
#include "widgets/errorbox.h"
#include "core/failure.h"
#include "widgets/fontpicker.h"
#include "widgets/labelededit.h"
#include "widgets/messagebox.h"
#include "widgets/spinner.h"
#include "core/system.h"
#include "core/keys.h"
#include "core/saverule.h"
#include "core/settings.h"
#include "core/strtoint.h"

namespace {

// Leading and trailing bytes 0 to 32 removed.
std::string trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
    return text.substr(begin, end - begin);
}

}  // namespace

std::optional<std::string> SettingsDialog::valueOf(const Binding& b) {
    using C = SettingsDialog::Conversion;
    switch (b.conversion) {
    case C::Text: return SettingsDialog::ansiText(SettingsDialog::textFieldOf(b.control));
    case C::TrimmedText: {
        const auto text = SettingsDialog::ansiText(SettingsDialog::textFieldOf(b.control));
        if (!text) return std::nullopt;
        return trimmed(*text);
    }
    case C::Integer: return std::to_string(static_cast<widgets::Spinner*>(b.control)->value());
    case C::Colour: return std::to_string(static_cast<widgets::ColorPicker*>(b.control)->value());
    case C::FontName: return core::toAnsiExact(static_cast<widgets::FontPicker*>(b.control)->fontName());
    case C::YesNo: return std::string(static_cast<widgets::CheckBox*>(b.control)->isChecked() ? core::kYes : core::kNo);
    case C::OnOff: return std::string(static_cast<widgets::CheckBox*>(b.control)->isChecked() ? "1" : "0");
    }
    return std::nullopt;
}

void SettingsDialog::save() {
    // Text that code page 936 cannot hold would be changed on its way into the files:
    // refuse the save and say where it is.
    const auto table = bindings();
    std::vector<std::pair<QWidget*, std::optional<std::string>>> values;
    for (const Binding& b : table) values.emplace_back(b.control, valueOf(b));
    core::TeamNames names;
    for (int n = 1; n <= 10; ++n) {
        const auto name = ansiText(teamNames[n]);
        values.emplace_back(teamNames[n], name);
        if (name) names[size_t(n - 1)] = *name;
    }
    for (const auto& [control, value] : values)
        if (!value) {
            widgets::ShowMessage(this, QStringLiteral("“%1”中有无法保存的字符，请修改后再保存。")
                                            .arg(fieldName(control)));
            control->setFocus(Qt::OtherFocusReason);
            return;
        }

    // A key is written where it was loaded or its control was changed; every other key keeps
    // what the file holds. The centring flag comes first, as the file has always had it.
    std::vector<core::ControlValue> controls;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < table.size(); ++i) {
            const bool centring = table[i].conversion == Conversion::YesNo;
            if (centring != (pass == 0)) continue;
            controls.push_back({table[i].key, *values[i].second, i < loadedCount_, values[i].second != loadedValues_[i]});
        }
    const core::KeyValues keys = core::KeysToWrite(controls);

    // The board reads the starting score and the step as whole numbers: one that is none
    // would leave it without a title, names or scores.
    for (size_t i = 0; i < table.size(); ++i) {
        const Binding& b = table[i];
        if (b.key != core::key::chushifenzhi && b.key != core::key::jiajianfenzhi) continue;
        const bool written = std::any_of(keys.begin(), keys.end(), [&](const auto& k) { return k.first == b.key; });
        if (written && !core::TryStrToInt(*values[i].second)) {
            widgets::ShowMessage(this, QStringLiteral("“%1”必须是整数，请修改后再保存。").arg(fieldName(b.control)));
            b.control->setFocus(Qt::OtherFocusReason);
            return;
        }
    }

    // One replacement of the settings file: when it cannot be written at all, the standard
    // error box says so and nothing else happens.
    if (!widgets::unguarded([&] { core::WriteSettings(keys); })) return;

    bool nameChanged = false;
    for (int n = 1; n <= 10; ++n)
        if (names[size_t(n - 1)] != (size_t(n) <= teamNameLines.size() ? teamNameLines[size_t(n - 1)] : std::string())) nameChanged = true;
    const bool saved = core::guarded([&] {
        if (!core::WritesTeamNames(!loadEnd_, nameChanged)) return;
        teamNameLines.assign(names.begin(), names.end());
        core::SaveTeamNames(names);
    });
    if (!saved) {
        widgets::ShowMessage(this, QStringLiteral("保存失败！请重启电脑试试。"));
        return;
    }
    widgets::ShowMessage(this, QStringLiteral("保存成功，软件即将重启！"));
    const bool restarted = restart_ ? restart_() : core::StartProgram(core::ExecutablePath());
    if (!restarted) {
        // Ending now would leave the operator with no board at all.
        widgets::ShowMessage(this, QStringLiteral("设置已保存，但软件未能自动重启，请手动重新打开软件。"));
        return;
    }
    if (!restart_) core::EndApplication();
}

void SettingsDialog::pickFile(int field) {
    widgets::ButtonEdit* fields[] = {nullptr, backgroundPicture, tilePicture, addSound, subtractSound};
    const QString folder = core::fromAnsi(core::ProgramFolder());
    widgets::OpenFileOptions* dialog = nullptr;
    switch (field) {
    case 1:
        pictureDialog.startFolder = folder + QStringLiteral("pic");
        pictureDialog.filter = QStringLiteral("jpg格式图片|*.jpg");
        dialog = &pictureDialog;
        break;
    case 2:
        pictureDialog.startFolder = folder + QStringLiteral("pic");
        pictureDialog.filter = QStringLiteral("png格式图片|*.png");
        dialog = &pictureDialog;
        break;
    case 3:
    case 4:
        soundDialog.startFolder = folder + QStringLiteral("yx");
        dialog = &soundDialog;
        break;
    default: return;
    }
    if (const auto path = widgets::OpenFile(this, *dialog)) fields[field]->setText(*path);
}
