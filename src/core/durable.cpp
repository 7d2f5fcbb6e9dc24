/*
 * Reads a file's bytes up to a limit.
 */
#include "core/durable.h"

#include <QFile>

#include "core/ansi.h"

namespace core {

std::optional<std::string> ReadSmallFile(const Text& path, size_t maxBytes) {
    QFile file(fromAnsi(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // The extra byte lets a caller recognise a larger file by a result longer than maxBytes.
    const QByteArray bytes = file.read(qint64(maxBytes) + 1);
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return std::string(bytes.constData(), size_t(bytes.size()));
}

}  // namespace core
