#include <QStandardPaths>

#include "core/system.h"

namespace core {

// The XDG desktop directory. Whether it exists is the export's business.
std::optional<QString> DesktopFolder() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (dir.isEmpty()) return std::nullopt;
    return dir;
}

}  // namespace core
