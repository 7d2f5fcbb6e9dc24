#include <windows.h>

#include <QCryptographicHash>
#include <QString>

#include "core/ansi.h"
#include "core/durable.h"

namespace core {
namespace {

std::wstring nativeName(const Text& path) { return fromAnsi(path).toStdWString(); }

}  // namespace

bool ReplaceFileDurably(const Text& path, std::string_view bytes) {
    const std::wstring name = nativeName(path);
    const std::wstring temporary = name + L".tmp";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool written = true;
    while (written && !bytes.empty()) {
        DWORD n = 0;
        written = WriteFile(file, bytes.data(), DWORD(std::min<size_t>(bytes.size(), 1 << 20)), &n, nullptr) && n > 0;
        bytes.remove_prefix(n);
    }
    written = written && FlushFileBuffers(file);
    CloseHandle(file);
    if (!written || !MoveFileExW(temporary.c_str(), name.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

bool RemoveFileDurably(const Text& path) {
    return DeleteFileW(nativeName(path).c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

std::unique_ptr<FolderLock> FolderLock::TryTake(const Text& folder) {
    // The hold is a named mutex, not a file in the folder: the system ends it with the process
    // however it ends, and the folder holds nothing of it. Its name comes from the folder's
    // final path, so that every path to the same folder (another case, a short name, a
    // substituted drive) names the same mutex.
    HANDLE dir = CreateFileW(nativeName(folder).c_str(), FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (dir == INVALID_HANDLE_VALUE) return nullptr;
    std::wstring path(32768, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(dir, path.data(), DWORD(path.size()), FILE_NAME_NORMALIZED);
    CloseHandle(dir);
    if (length == 0 || length >= path.size()) return nullptr;
    path.resize(length);
    CharUpperBuffW(path.data(), length);
    const QByteArray key = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(path.data()), qsizetype(path.size() * sizeof(wchar_t))),
        QCryptographicHash::Sha256).toHex();
    const std::wstring name = L"Local\\scoreboard-folder-" + QString::fromLatin1(key).toStdWString();
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (!mutex) return nullptr;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return nullptr;
    }
    return std::unique_ptr<FolderLock>(new FolderLock(reinterpret_cast<intptr_t>(mutex)));
}

FolderLock::~FolderLock() { CloseHandle(reinterpret_cast<HANDLE>(handle_)); }

}  // namespace core

namespace core {

bool IsRegularFile(const Text& path) {
    const DWORD attributes = GetFileAttributesW(fromAnsi(path).toStdWString().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT));
}

}  // namespace core
