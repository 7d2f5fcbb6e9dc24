#pragma once
// Reading a whole file, for every file the program reads.
#include <QByteArray>
#include <QString>
#include <limits>

namespace core {

struct FileBytes {
    enum class Fault { None, CannotOpen, TooLarge, CannotRead };
    Fault fault = Fault::None;
    QByteArray bytes;  // empty unless fault is None
    QString reason;    // the system's words in Chinese, for CannotOpen and CannotRead
    bool ok() const { return fault == Fault::None; }
};

// The whole file at `path` (a Qt resource path included). A file longer than `maxBytes` is
// TooLarge and not read beyond that.
FileBytes ReadWholeFile(const QString& path, qint64 maxBytes = std::numeric_limits<qint64>::max());

}  // namespace core
