/*
 * Replaces and removes files through the Windows API, and holds a folder by keeping a lock file
 * open in it. New bytes reach the final name only after they are written, flushed and their handle
 * closed.
 */
#include <windows.h>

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
        // Each call writes at most 1 MiB, so the size fits a DWORD. A call that writes nothing
        // counts as failure, or the loop would never end.
        written = WriteFile(file, bytes.data(), DWORD(std::min<size_t>(bytes.size(), 1 << 20)), &n, nullptr) && n > 0;
        bytes.remove_prefix(n);
    }
    written = written && FlushFileBuffers(file);
    // The file was opened without sharing, so it must be closed before it can be renamed or
    // deleted.
    CloseHandle(file);
    if (!written || !MoveFileExW(temporary.c_str(), name.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

bool RemoveFileDurably(const Text& path) {
    // A missing folder gives a different error and counts as failure.
    return DeleteFileW(nativeName(path).c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

std::unique_ptr<FolderLock> FolderLock::TryTake(const Text& folder) {
    // A file shared with no one and not inherited, which the system closes and removes when
    // the process ends however it ends.
    const std::wstring name = nativeName(folder + "/folder.lock");
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    return std::unique_ptr<FolderLock>(new FolderLock(reinterpret_cast<intptr_t>(file)));
}

// Closing the handle also deletes the lock file.
FolderLock::~FolderLock() { CloseHandle(reinterpret_cast<HANDLE>(handle_)); }

}  // namespace core
