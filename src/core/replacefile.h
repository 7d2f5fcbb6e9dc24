#pragma once
// Replacing a whole file, for every file the program writes.
#include <QFileInfo>
#include <QString>
#include <string_view>

namespace core {

// A file or folder without the owner's write permission counts as read-only even for a user
// whom the system would let write it (root), so that it fails the same way for everyone: a
// rename over a read-only file would succeed.
bool IsReadOnly(const QFileInfo& info);

// Replaces the file at `path` with `bytes`; returns whether it was written. The bytes go to
// `path` + ".tmp", which is flushed to the disk and renamed over the old file (keeping its
// permissions), and the folder is flushed, so a crash, a power loss or a full disk leaves the
// old content or the new one. Where the folder allows no new file but the file
// itself is writable, the file is written in place instead (flushed, a short write fails).
// A read-only file, a folder in its place and a missing folder fail; no folder is created.
bool ReplaceFile(const QString& path, std::string_view bytes);

}  // namespace core
