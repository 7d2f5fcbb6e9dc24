#pragma once
// Files that must survive a kill or a power loss, and one holder per program folder.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings.h"

namespace core {

// Writes the bytes to `path` + ".tmp", flushes them to the disk, renames the temporary file
// over `path` and flushes the folder. Returns false on any failure, leaving `path` as it was.
bool ReplaceFileDurably(const Text& path, std::string_view bytes);
// Removes the file and flushes its folder. A file that is not there counts as removed.
bool RemoveFileDurably(const Text& path);
// Whether a regular file stands at `path` (a FIFO, a device or a folder does not), found out
// without opening it.
bool IsRegularFile(const Text& path);

// An exclusive hold on a folder, kept until it is destroyed or the process ends however it
// ends. Another holder of the same folder, in this process or another, is refused.
class FolderLock {
public:
    static std::unique_ptr<FolderLock> TryTake(const Text& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(intptr_t handle) : handle_(handle) {}
    intptr_t handle_;
};

}  // namespace core
