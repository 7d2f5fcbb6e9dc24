#pragma once
// Shared by the bad-input tests: boxes answered and recorded, a private desktop for exports,
// settings files written from bytes, and the dialog's save with its restart caught.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

#include "board/boardwindow.h"
#include "dialog/settingsdialog.h"
#include "dialog_controls.h"
#include "widgets/button.h"
#include "core/ansi.h"
#include "core/system.h"
#include "core/keys.h"
#include "board_common.h"
#include "support/gui_support.h"

namespace badinput {

inline std::string A(const char* utf8) { return core::toAnsi(QString::fromUtf8(utf8)); }

using guitest::Boxes;

// The worked settings, cp936 bytes, in the order the dialog's save writes them; a key they
// leave out (zidong_shiying) stays out.
inline std::vector<std::pair<std::string, std::string>> workedSettings() {
    const std::map<std::string, const char*> utf8 = boardtest::workedSettings();
    std::vector<std::pair<std::string, std::string>> values;
    for (const core::SettingKey& k : core::kSaveOrder) {
        const auto found = utf8.find(std::string(k.name));
        if (found != utf8.end() && found->second) values.emplace_back(std::string(k.name), A(found->second));
    }
    return values;
}

inline std::string iniOf(const std::vector<std::pair<std::string, std::string>>& values) {
    std::string ini = "[canshu]\r\n";
    for (const auto& [key, value] : values) ini += key + "=" + value + "\r\n";
    return ini;
}

inline std::string workedIni() { return iniOf(workedSettings()); }

inline std::string namesOf(std::initializer_list<std::string> names) {
    std::string text;
    for (const std::string& n : names) text += n + "\r\n";
    return text;
}

// A program folder with the worked settings and ten names; relative picture paths count
// from it.
struct Folder {
    explicit Folder(const std::string& ini = workedIni(), const std::string& names = namesOf({A("星火队"), A("雄鹰队"), "C", "D", "E", "F", "G", "H", "I", "J"})) {
        folder.writeBytes("opt/opt.ini", ini);
        folder.writeBytes("opt/dm.txt", names);
        QDir::setCurrent(folder.path());
    }
    guitest::ProgramFolderFixture folder;
};

// A private desktop for exports, a fixed clock, and the record's path.
class Desktop {
public:
    explicit Desktop(const QString& at = {}) {
        savedConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", home_.filePath("config").toUtf8());
        pointAt(at.isEmpty() ? home_.filePath(QStringLiteral("桌面")) : at);
        core::SetClockForTesting([] { return QDateTime(QDate(2024, 5, 1), QTime(9, 5, 7)); });
    }
    ~Desktop() {
        core::SetClockForTesting({});
        qputenv("XDG_CONFIG_HOME", savedConfig_);
    }
    void pointAt(const QString& dir) {
        folder = dir;
        QDir().mkpath(dir);
        QDir().mkpath(home_.filePath("config"));
        QFile f(home_.filePath("config/user-dirs.dirs"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("XDG_DESKTOP_DIR=\"" + dir.toUtf8() + "\"\n");
    }
    QString recordPath() const { return folder + QStringLiteral("/2024-05-01 09时05分07秒保存的得分记录.txt"); }
    std::string record() const {
        QFile f(recordPath());
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        return f.readAll().toStdString();
    }
    QStringList files() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    QString folder;

private:
    QTemporaryDir home_;
    QByteArray savedConfig_;
};

// The dialog's save with the restart caught instead of run.
class Saving {
public:
    Saving() {
        core::SetProgramStarterForTesting([this](const QString&) {
            ++started;
            return true;
        });
        core::SetEndApplicationForTesting([this] { ++ended; });
    }
    ~Saving() {
        core::SetProgramStarterForTesting({});
        core::SetEndApplicationForTesting({});
    }
    // Creates the dialog from the files as they are and presses its save button; the boxes
    // that follow. No other Boxes may be alive.
    QStringList save() {
        Boxes boxes;
        SettingsDialog dialog;
        dialog.show();
        dialogtest::Controls(dialog).saveButton->click();
        return boxes.texts();
    }
    int started = 0, ended = 0;
};

inline const QString kSaved = QStringLiteral("保存成功，软件即将重启！");
inline const QString kSaveFailed = QStringLiteral("保存失败！请重启电脑试试。");
inline const QString kExported = QStringLiteral("得分记录已成功保存到电脑桌面。");
inline const QString kExportFailed = QStringLiteral("保存失败。");

inline std::string scoreWord() { return "\xB5\xC3\xB7\xD6\xA3\xBA"; }

}  // namespace badinput
