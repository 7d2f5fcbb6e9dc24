#include <QStandardPaths>

#include "platform/system.h"

namespace platform {

// The XDG desktop directory. Whether it exists is the export's business.
std::optional<QString> DesktopFolder() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (dir.isEmpty()) return std::nullopt;
    return dir;
}

}  // namespace platform
