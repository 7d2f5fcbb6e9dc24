#include "core/readfile.h"

#include <QFile>

#include "core/system.h"

namespace core {
namespace {

FileBytes failed(FileBytes::Fault fault, QString reason = {}) {
    FileBytes result;
    result.fault = fault;
    result.reason = std::move(reason);
    return result;
}

}  // namespace

FileBytes ReadWholeFile(const QString& path, qint64 maxBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return failed(FileBytes::Fault::CannotOpen, OpenFailureText(path));
    if (file.size() > maxBytes) return failed(FileBytes::Fault::TooLarge);
    // A regular file's size is known and checked: it is read in one go. A pipe or a device
    // tells no size and is read to its end, but no further than one byte too many.
    QByteArray bytes;
    if (!file.isSequential()) {
        bytes = file.readAll();
    } else {
        constexpr qint64 kPart = 64 * 1024;
        for (;;) {
            const qint64 room = maxBytes - bytes.size();
            const QByteArray part = file.read(room < kPart ? room + 1 : kPart);
            if (part.isEmpty()) break;
            bytes += part;
            if (bytes.size() > maxBytes) break;
        }
    }
    if (file.error() != QFileDevice::NoError) return failed(FileBytes::Fault::CannotRead, LastSystemErrorText());
    if (bytes.size() > maxBytes) return failed(FileBytes::Fault::TooLarge);
    FileBytes result;
    result.bytes = std::move(bytes);
    return result;
}

}  // namespace core
