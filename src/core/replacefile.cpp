/*
 * Swaps a file's content by writing a temporary beside it and renaming that over the target,
 * falling back to a write in place when the folder takes no new file.
 */
#include "core/replacefile.h"

#include <QFileInfo>
#include <QFile>

#include "core/durable.h"

namespace core {

bool IsReadOnly(const QFileInfo& info) {
    return !info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner);
}

bool ReplaceFile(const QString& path, std::string_view bytes) {
    const QFileInfo info(path);
    if (info.exists() && (info.isDir() || IsReadOnly(info))) return false;
    const QString temporary = path + ".tmp";
    switch (WriteNewFileDurably(temporary, bytes)) {
    case NewFile::Written:
        // Done before the rename, so that the file does not first appear at `path` with the
        // temporary's own permissions.
        if (info.exists()) QFile::setPermissions(temporary, info.permissions());
        if (RenameOverDurably(temporary, path)) return true;
        QFile::remove(temporary);
        return false;
    case NewFile::FolderTakesNone:
        return info.exists() && WriteInPlaceDurably(path, bytes);
    case NewFile::Failed:
        break;
    }
    return false;
}

}  // namespace core
