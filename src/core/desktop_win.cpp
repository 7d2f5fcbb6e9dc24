#include <QSettings>

#include "core/system.h"

namespace core {

// The per-user shell folder value "Desktop", as the Explorer stores it.
std::optional<QString> DesktopFolder() {
    QSettings shell(
        "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
        QSettings::NativeFormat);
    const QVariant value = shell.value("Desktop");
    if (!value.isValid() || value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

}  // namespace core
