// 保存设置: both files written, then the program started anew from them.
#include "dialog/saving.h"

#include <QLineEdit>
#include <algorithm>

#include "core/failure.h"
#include "core/keys.h"
#include "core/saverule.h"
#include "core/settings.h"
#include "core/strtoint.h"
#include "core/system.h"
#include "dialog/bindings.h"
#include "dialog/controls.h"
#include "dialog/controltext.h"
#include "dialog/loading.h"
#include "widgets/errorbox.h"
#include "widgets/labelededit.h"
#include "widgets/messagebox.h"

namespace dialog {

void Save(QWidget& dialog, const Controls& c, Files& files, const std::function<bool()>& restart) {
    // Text that code page 936 cannot hold would be changed on its way into the files:
    // refuse the save and say where it is.
    const auto table = Bindings(c);
    std::vector<std::pair<QWidget*, std::optional<std::string>>> values;
    for (const Binding& b : table) values.emplace_back(b.control, ValueOf(b));
    core::TeamNames names;
    for (int n = 1; n <= 10; ++n) {
        const auto name = AnsiText(c.teamNames[size_t(n)]);
        values.emplace_back(c.teamNames[size_t(n)], name);
        if (name) names[size_t(n - 1)] = *name;
    }
    for (const auto& [control, value] : values)
        if (!value) {
            widgets::ShowMessage(&dialog, QStringLiteral("“%1”中有无法保存的字符，请修改后再保存。")
                                              .arg(FieldName(c, control)));
            control->setFocus(Qt::OtherFocusReason);
            return;
        }

    // A key is written where it was loaded or its control was changed; every other key keeps
    // what the file holds. The centring flag comes first, as the file has always had it.
    std::vector<core::ControlValue> written;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < table.size(); ++i) {
            const bool centring = table[i].conversion == Conversion::YesNo;
            if (centring != (pass == 0)) continue;
            const bool loaded = i < files.loadedCount && (!table[i].onlyWhenPresent || files.inFile[i]);
            written.push_back({table[i].key, *values[i].second, loaded,
                               values[i].second != files.loadedValues[i]});
        }
    const core::KeyValues keys = core::KeysToWrite(written);

    // The board reads the starting score and the step as whole numbers: one that is none
    // would leave it without a title, names or scores.
    for (size_t i = 0; i < table.size(); ++i) {
        const Binding& b = table[i];
        if (b.key != core::key::chushifenzhi && b.key != core::key::jiajianfenzhi) continue;
        const bool writes = std::any_of(keys.begin(), keys.end(), [&](const auto& k) { return k.first == b.key; });
        if (writes && !core::TryStrToInt(*values[i].second)) {
            widgets::ShowMessage(&dialog, QStringLiteral("“%1”必须是整数，请修改后再保存。").arg(FieldName(c, b.control)));
            b.control->setFocus(Qt::OtherFocusReason);
            return;
        }
    }

    // One replacement of the settings file: when it cannot be written at all, the standard
    // error box says so and nothing else happens.
    if (!widgets::unguarded([&] { core::WriteSettings(keys); })) return;

    bool nameChanged = false;
    for (int n = 1; n <= 10; ++n)
        if (names[size_t(n - 1)] != (size_t(n) <= files.teamNameLines.size() ? files.teamNameLines[size_t(n - 1)]
                                                                              : std::string()))
            nameChanged = true;
    const bool saved = core::guarded([&] {
        if (!core::WritesTeamNames(!files.loadEnd, nameChanged)) return;
        files.teamNameLines.assign(names.begin(), names.end());
        core::SaveTeamNames(names);
    });
    if (!saved) {
        widgets::ShowMessage(&dialog, QStringLiteral("保存失败！请重启电脑试试。"));
        return;
    }
    widgets::ShowMessage(&dialog, QStringLiteral("保存成功，软件即将重启！"));
    const bool restarted = restart ? restart() : core::StartProgram(core::ExecutablePath());
    if (!restarted) {
        // Ending now would leave the operator with no board at all.
        widgets::ShowMessage(&dialog, QStringLiteral("设置已保存，但软件未能自动重启，请手动重新打开软件。"));
        return;
    }
    if (!restart) core::EndApplication();
}

}  // namespace dialog
