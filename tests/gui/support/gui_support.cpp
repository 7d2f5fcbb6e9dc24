#include "gui_support.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "core/settings.h"
#include "core/ansi.h"
#include "core/system.h"

namespace guitest {
namespace {

void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + "/" + QDir(from).relativeFilePath(source);
        if (it.fileInfo().isDir()) QDir().mkpath(target);
        else QFile::copy(source, target);
    }
}

}  // namespace

ProgramFolderFixture::ProgramFolderFixture(bool withShippedData) : ProgramFolderFixture(withShippedData, QString()) {}

ProgramFolderFixture::ProgramFolderFixture(bool withShippedData, const QString& subfolder)
    : dir_(std::make_unique<QTemporaryDir>()), subfolder_(subfolder) {
    QDir().mkpath(path());
    if (withShippedData)
        for (const char* sub : {"opt", "pic", "yx"})
            copyTree(QString(SCOREBOARD_RESOURCES) + "/" + sub, path() + sub);
    core::SetProgramFolder(path());
}

// The body runs before dir_ is destroyed, so the setting is cleared while the folder still exists.
ProgramFolderFixture::~ProgramFolderFixture() { core::SetProgramFolder({}); }

QString ProgramFolderFixture::path() const {
    return dir_->path() + "/" + (subfolder_.isEmpty() ? QString() : subfolder_ + "/");
}

QString ProgramFolderFixture::file(const QString& relative) const { return path() + relative; }

void ProgramFolderFixture::writeBytes(const QString& relative, const std::string& bytes) const {
    const QString target = file(relative);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile f(target);
    // QFile::copy carries permissions over, so a copied file may be read-only and must be made
    // writable before it is opened.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    f.write(bytes.data(), qint64(bytes.size()));
}

std::string ProgramFolderFixture::readBytes(const QString& relative) const {
    QFile f(file(relative));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = f.readAll();
    return std::string(all.constData(), size_t(all.size()));
}

void ProgramFolderFixture::remove(const QString& relative) const {
    const QString target = file(relative);
    if (QFileInfo(target).isDir()) QDir(target).removeRecursively();
    else QFile::remove(target);
}

Boxes::Boxes(QString answer) {
    // Captured by value, because the handler outlives the constructor's parameter.
    widgets::SetUnqueuedBoxAnswer([answer](const widgets::ShownBox&) { return answer; });
}

Boxes::~Boxes() { FailUnexpectedBoxes(); }

// Moves newly shown boxes into shown_, so the list grows from call to call; a later call may
// reallocate it and invalidate references to its elements.
const std::vector<widgets::ShownBox>& Boxes::shown() {
    for (widgets::ShownBox& box : widgets::TakeShownBoxes()) shown_.push_back(std::move(box));
    return shown_;
}

QStringList Boxes::texts() {
    QStringList all;
    for (const widgets::ShownBox& box : shown()) all << box.text;
    return all;
}

void Boxes::clear() {
    // Collects the pending boxes first; otherwise they would turn up in the next shown().
    shown();
    shown_.clear();
}

void FailUnexpectedBoxes() {
    widgets::SetUnqueuedBoxAnswer([](const widgets::ShownBox& box) {
        ADD_FAILURE() << "a box nobody expected: " << box.title.toStdString() << ": "
                      << box.text.toStdString();
        return QString();
    });
}

// The condition is tested before the clock, so one that already holds succeeds without processing
// events, and the last round of events still counts.
bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void typeInto(QWidget* to, const QString& text) {
    for (QChar c : text) {
        // Key code 0: the character travels only in the event's text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(to, &release);
    }
}

PrivateDesktop::PrivateDesktop() : savedConfig_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("XDG_CONFIG_HOME", home_.filePath("config").toUtf8());
    pointAt(home_.filePath(QStringLiteral("桌面")));
    QDir().mkpath(desktop_);
    core::SetClockForTesting([] { return QDateTime(QDate(2024, 5, 1), QTime(9, 5, 7, 500)); });
}

PrivateDesktop::~PrivateDesktop() {
    core::SetClockForTesting({});
    qputenv("XDG_CONFIG_HOME", savedConfig_);
    // home_ removes the folder after this body, which needs the permissions a test may have taken
    // away.
    QFile::setPermissions(desktop_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void PrivateDesktop::pointAt(const QString& folder) {
    desktop_ = folder;
    QDir().mkpath(home_.filePath("config"));
    QFile f(home_.filePath("config/user-dirs.dirs"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) ADD_FAILURE() << "cannot write user-dirs.dirs";
    f.write("XDG_DESKTOP_DIR=\"" + folder.toUtf8() + "\"\n");
}

// Creates no folder; desktop_ only tells recordPath() where to look.
void PrivateDesktop::expectDefaultAt(const QString& folder) {
    QFile::remove(home_.filePath("config/user-dirs.dirs"));
    desktop_ = folder;
}

QString PrivateDesktop::recordPath() const {
    // The clock's half second is cut off, not rounded: 07.5 gives 07.
    return desktop_ + QStringLiteral("/2024-05-01 09时05分07秒保存的得分记录.txt");
}

QByteArray PrivateDesktop::record() const {
    QFile f(recordPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace guitest
