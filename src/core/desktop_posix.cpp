#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/system.h"

namespace core {

// The XDG desktop directory (user-dirs, or $HOME/Desktop), made when it does not exist yet,
// as the desktop's own tools make it. One that cannot be made fails the export's write.
std::optional<QString> DesktopFolder() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (dir.isEmpty()) return std::nullopt;
    if (!QFileInfo::exists(dir)) QDir().mkpath(dir);
    return dir;
}

}  // namespace core
