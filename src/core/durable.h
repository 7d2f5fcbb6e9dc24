#pragma once
// Files that must survive a kill or a power loss, and one holder per program folder: what
// the system does for them. ReplaceFile (replacefile.h) is the one writer built on it.
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings.h"

namespace core {

enum class NewFile { Written, FolderTakesNone, Failed };
// Writes the bytes to a new file at `path` (in place of one there) and flushes them to the
// disk. FolderTakesNone: the folder lets no file be made in it.
NewFile WriteNewFileDurably(const QString& path, std::string_view bytes);
// Renames `from` over `to` and flushes their folder.
bool RenameOverDurably(const QString& from, const QString& to);
// Writes the bytes over the existing file itself and flushes them; a short write fails.
bool WriteInPlaceDurably(const QString& path, std::string_view bytes);
// Removes the file and flushes its folder. A file that is not there counts as removed.
bool RemoveFileDurably(const QString& path);
// Whether a regular file stands at `path` (a FIFO, a device or a folder does not), found out
// without opening it.
bool IsRegularFile(const QString& path);

// An exclusive hold on a folder, kept until it is destroyed or the process ends however it
// ends. Another holder of the same folder, in this process or another, is refused.
class FolderLock {
public:
    static std::unique_ptr<FolderLock> TryTake(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(intptr_t handle) : handle_(handle) {}
    intptr_t handle_;
};

}  // namespace core
