/*
 * Makes file changes last by flushing in two places: the file's own bytes with fsync, and the
 * folder that holds its name after a rename or removal, since the name is kept apart from the
 * bytes. Opened names are checked on the descriptor itself, so the answer is about the very thing
 * opened. The folder lock is an flock on the open folder, held for as long as its descriptor is
 * open.
 */
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ansi.h"
#include "core/durable.h"

namespace core {
namespace {

QByteArray nativeName(const QString& path) { return QFile::encodeName(path); }

// "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".", the current folder.
QByteArray folderOf(const QByteArray& name) {
    const qsizetype slash = name.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : name.left(slash);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // One write may take only part of the bytes, so the rest is tried again. A result of 0
        // counts as a failure, or the loop might never end.
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

bool syncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

NewFile WriteNewFileDurably(const QString& path, std::string_view bytes) {
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking: something else than a file at the name fails the write.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return errno == EACCES || errno == EPERM ? NewFile::FolderTakesNone : NewFile::Failed;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return NewFile::Failed;
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close() stands first so that it runs even after a failed write; its own failure also counts,
    // and the incomplete file is removed.
    if (::close(fd) != 0 || !written) {
        ::unlink(name.constData());
        return NewFile::Failed;
    }
    return NewFile::Written;
}

bool RenameOverDurably(const QString& from, const QString& to) {
    const QByteArray target = QFile::encodeName(to);
    // False can also mean that the rename took place but the folder could not be flushed.
    return ::rename(QFile::encodeName(from).constData(), target.constData()) == 0 &&
           syncFolder(folderOf(target));
}

bool WriteInPlaceDurably(const QString& path, std::string_view bytes) {
    // Without O_CREAT an absent file fails. The old content is gone once this opens, so after a
    // failure the file may be empty or cut short.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && written;
}

bool RemoveFileDurably(const QString& path) {
    const QByteArray name = nativeName(path);
    if (::unlink(name.constData()) != 0 && errno != ENOENT) return false;
    // Flushed even if the file was already absent, so an earlier removal reaches the disk too.
    return syncFolder(folderOf(name));
}

bool IsRegularFile(const QString& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts as one.
    return ::stat(nativeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

std::unique_ptr<FolderLock> FolderLock::TryTake(const QString& folder) {
    // Not inherited by a program this one starts: the hold must end with this process.
    const int fd = ::open(nativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A null result stands for a folder that cannot be opened as well as for one already held.
    if (fd < 0) return nullptr;
    // flock belongs to this open folder, so a second open in the same process is refused too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

// Closing the descriptor gives up the lock.
FolderLock::~FolderLock() { ::close(int(handle_)); }

}  // namespace core
