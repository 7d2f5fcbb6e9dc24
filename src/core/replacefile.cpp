#include "core/replacefile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace core {

bool IsReadOnly(const QFileInfo& info) {
    return !info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner);
}

bool ReplaceFile(const QString& path, std::string_view bytes) {
    const QFileInfo info(path);
    if (info.exists() && (info.isDir() || IsReadOnly(info))) return false;
    QSaveFile file(path);
    // Where no temporary file can be made beside it, QSaveFile writes the file itself.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // QSaveFile buffers the bytes and does not see a flush that fails (a full disk) at its
    // commit, so it would rename a short file over the old one: flush first.
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace core
