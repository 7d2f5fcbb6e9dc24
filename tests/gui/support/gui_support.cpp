#include "gui_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include "core/settings.h"
#include "core/ansi.h"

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

ProgramFolderFixture::ProgramFolderFixture(bool withShippedData)
    : dir_(std::make_unique<QTemporaryDir>()) {
    if (withShippedData)
        for (const char* sub : {"opt", "pic", "yx"})
            copyTree(QString(SCOREBOARD_RESOURCES) + "/" + sub, dir_->path() + "/" + sub);
    core::SetProgramFolder(core::toAnsi(path()));
}

ProgramFolderFixture::~ProgramFolderFixture() { core::SetProgramFolder({}); }

QString ProgramFolderFixture::path() const { return dir_->path() + "/"; }

QString ProgramFolderFixture::file(const QString& relative) const { return path() + relative; }

void ProgramFolderFixture::writeBytes(const QString& relative, const std::string& bytes) const {
    const QString target = file(relative);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile f(target);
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

std::shared_ptr<BoxSeen> answerNextBox(const QString& buttonPrefix, int timeoutMs) {
    auto seen = std::make_shared<BoxSeen>();
    auto* timer = new QTimer(qApp);
    auto* clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
        }
        if (box) {
            seen->seen = true;
            seen->title = box->windowTitle();
            seen->text = box->text();
            seen->icon = box->icon();
            QAbstractButton* chosen = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                seen->buttons << b->text();
                if (!chosen && b->text().startsWith(buttonPrefix)) chosen = b;
            }
            timer->stop();
            timer->deleteLater();
            delete clock;
            if (chosen) chosen->click();
            else box->reject();
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            delete clock;
        }
    });
    timer->start();
    return seen;
}

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

}  // namespace guitest
