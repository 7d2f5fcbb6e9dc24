#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>

#include "core/system.h"

namespace core {

namespace {

// The words a Chinese Windows gives for the same failure, so that a message reads the same on
// both systems.
QString chineseErrorText(int code) {
    switch (code) {
    case ENOENT: return QStringLiteral("系统找不到指定的文件。");
    case ENOTDIR: return QStringLiteral("系统找不到指定的路径。");
    case EACCES:
    case EPERM:
    case EISDIR: return QStringLiteral("拒绝访问。");
    case ENAMETOOLONG: return QStringLiteral("文件名或扩展名太长。");
    case ELOOP: return QStringLiteral("无法访问此文件：符号链接的层次太多。");
    case EMFILE:
    case ENFILE: return QStringLiteral("系统无法打开文件。");
    case EIO: return QStringLiteral("由于 I/O 设备错误，无法运行此项请求。");
    case ENOMEM: return QStringLiteral("存储空间不足，无法处理此命令。");
    case ENXIO:
    case ENODEV: return QStringLiteral("系统找不到指定的设备。");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("另一个程序正在使用此文件，进程无法访问。");
    case EINVAL: return QStringLiteral("参数错误。");
    default: return QStringLiteral("未知错误（错误码 %1）。").arg(code);
    }
}

}  // namespace

QString OpenFailureText(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return chineseErrorText(errno);
    ::close(fd);
    // A folder, which the reader refuses, or a file that came since: as Windows says of a folder.
    return chineseErrorText(EISDIR);
}

QString LastSystemErrorText() { return chineseErrorText(errno); }

// The XDG desktop directory (user-dirs, or $HOME/Desktop), made when it does not exist yet,
// as the desktop's own tools make it. One that cannot be made fails the export's write.
std::optional<QString> DesktopFolder() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (dir.isEmpty()) return std::nullopt;
    if (!QFileInfo::exists(dir)) QDir().mkpath(dir);
    return dir;
}

}  // namespace core
