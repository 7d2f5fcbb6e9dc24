/*
 * Gives a settings test its own temporary program folder and points the core library at it for as
 * long as the object lives. The program folder is one setting for the whole process, so two live
 * SettingsFolder objects would compete for it. Tests put raw bytes in with write, call the core
 * functions, and compare raw bytes from read; failureOf turns an expected exception into text that
 * can be compared.
 */
#pragma once
// A temporary program folder for the settings tests, with or without its opt folder.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "core/ansi.h"
#include "core/settings.h"

// The message of the failure of type E that `action` throws, or "<no failure>".
template <class E, class F>
std::string failureOf(F&& action) {
    // Only E is caught; an exception of another type passes through to the test framework.
    try {
        action();
    } catch (const E& e) {
        return e.what();
    }
    return "<no failure>";
}

class SettingsFolder {
public:
    explicit SettingsFolder(bool withOpt = true) {
        if (withOpt) QDir(dir_.path()).mkdir("opt");
        core::SetProgramFolder(dir_.path() + "/");
    }
    // This body runs before the member dir_ is destroyed, so the library stops naming the folder
    // before it is removed.
    ~SettingsFolder() { core::SetProgramFolder({}); }
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;

    QString path(const QString& relative) const { return dir_.path() + "/" + relative; }
    QString ini() const { return path("opt/opt.ini"); }
    QString names() const { return path("opt/dm.txt"); }

    void write(const QString& file, const std::string& bytes) const {
        QFile f(file);
        // Opened without the Text flag, so line ends reach the disk exactly as the test gave them.
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes.data(), qint64(bytes.size()));
    }
    std::string read(const QString& file) const {
        QFile f(file);
        // An empty file gives "", so the marker keeps a file that cannot be opened distinct from
        // an empty one.
        if (!f.open(QIODevice::ReadOnly)) return "<absent>";
        const QByteArray b = f.readAll();
        return std::string(b.constData(), size_t(b.size()));
    }
    QStringList optEntries() const {
        // Hidden entries are listed too, so a leftover whose name starts with a dot also shows up.
        return QDir(path("opt")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    static void makeReadOnly(const QString& file) {
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }

private:
    QTemporaryDir dir_;
};
