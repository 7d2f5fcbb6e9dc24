#include <windows.h>

#include <QCryptographicHash>
#include <QDir>
#include <QString>

#include "core/ansi.h"
#include "core/durable.h"

namespace core {
namespace {

std::wstring nativeName(const QString& path) { return path.toStdWString(); }

}  // namespace

namespace {

bool writeAllAndFlush(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD n = 0;
        if (!WriteFile(file, bytes.data(), DWORD(std::min<size_t>(bytes.size(), 1 << 20)), &n, nullptr) || n == 0)
            return false;
        bytes.remove_prefix(n);
    }
    return FlushFileBuffers(file);
}

std::wstring wide(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

}  // namespace

NewFile WriteNewFileDurably(const QString& path, std::string_view bytes) {
    const std::wstring name = wide(path);
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Read before the next call sets it anew.
        const DWORD error = GetLastError();
        // Access is also denied where a folder or a read-only file takes the name.
        const bool taken = GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
        return error == ERROR_ACCESS_DENIED && !taken ? NewFile::FolderTakesNone : NewFile::Failed;
    }
    const bool written = writeAllAndFlush(file, bytes);
    CloseHandle(file);
    if (!written) {
        DeleteFileW(name.c_str());
        return NewFile::Failed;
    }
    return NewFile::Written;
}

bool RenameOverDurably(const QString& from, const QString& to) {
    return MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

bool WriteInPlaceDurably(const QString& path, std::string_view bytes) {
    HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool written = writeAllAndFlush(file, bytes);
    CloseHandle(file);
    return written;
}

bool RemoveFileDurably(const QString& path) {
    return DeleteFileW(nativeName(path).c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

std::unique_ptr<FolderLock> FolderLock::TryTake(const QString& folder) {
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

// Closing the handle also deletes the lock file.
FolderLock::~FolderLock() { CloseHandle(reinterpret_cast<HANDLE>(handle_)); }

}  // namespace core

namespace core {

bool IsRegularFile(const QString& path) {
    const DWORD attributes = GetFileAttributesW(path.toStdWString().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT));
}

}  // namespace core
