/*
 * Turns a folder into the channel name that the listening and the calling side must compute alike.
 */
#include "core/singleboard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace core {

QString BoardChannelName(const QString& folder) {
    QString canonical = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath() is empty for a folder that does not exist; the cleaned absolute path
    // stands in then.
    if (canonical.isEmpty()) canonical = QDir::cleanPath(QDir(folder).absolutePath());
#ifdef _WIN32
    canonical = canonical.toLower();
#endif
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return QStringLiteral("lanshuo-scoreboard-") + QString::fromLatin1(hash);
}

}  // namespace core
