#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <QDir>

#include "core/system.h"

namespace core {

namespace {

// The system's words in Chinese, whatever language the PC shows; in its own language where it
// has no Chinese texts.
QString systemErrorText(DWORD code) {
    for (const DWORD language : {DWORD(MAKELANGID(LANG_CHINESE_SIMPLIFIED, SUBLANG_CHINESE_SIMPLIFIED)), DWORD(0)}) {
        wchar_t* text = nullptr;
        const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                                FORMAT_MESSAGE_IGNORE_INSERTS,
                                            nullptr, code, language, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        if (length > 0 && text) {
            const QString words = QString::fromWCharArray(text, int(length)).trimmed();
            LocalFree(text);
            return words;
        }
        if (text) LocalFree(text);
    }
    return QStringLiteral("未知错误（错误码 %1）。").arg(code);
}

}  // namespace

QString OpenFailureText(const QString& path) {
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                                    GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return systemErrorText(GetLastError());
    CloseHandle(file);
    // A file that came since the reader failed.
    return systemErrorText(ERROR_ACCESS_DENIED);
}

QString LastSystemErrorText() { return systemErrorText(GetLastError()); }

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
