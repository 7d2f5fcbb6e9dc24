#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <QDir>

#include "core/system.h"

namespace core {

// The user's desktop as the shell knows it, wherever it was redirected (another drive, a
// network share), made when it does not exist yet, as on X11.
std::optional<QString> DesktopFolder() {
    PWSTR path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_Desktop, KF_FLAG_CREATE, nullptr, &path);
    std::optional<QString> folder;
    if (SUCCEEDED(result) && path) folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return folder;
}

}  // namespace core
