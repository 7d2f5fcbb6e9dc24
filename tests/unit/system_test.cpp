// Starting a program: the new process runs in the current folder of this one.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include "core/system.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

std::string readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().trimmed().toStdString();
}

TEST(StartProgram, RunsInTheCurrentFolderByItsFullPathWithoutAShell) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("程序 文件夹"));
    ASSERT_TRUE(QDir(root.path()).mkpath("运行 目录"));
    const QString programFolder = root.filePath("程序 文件夹");
    const QString runFolder = QDir(root.filePath("运行 目录")).canonicalPath();
    const QString report = runFolder + "/started in.txt";
    // A program that writes the folder it was started in; its path holds blanks and Chinese.
    QString program = programFolder + "/start me";
#ifdef _WIN32
    program += ".exe";
#endif
    ASSERT_TRUE(QFile::copy(SCOREBOARD_START_PROBE, program));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(runFolder));
    const bool started = core::StartProgram(program);
    QDir::setCurrent(before);
    ASSERT_TRUE(started);

    QElapsedTimer clock;
    clock.start();
    while (readAll(report).empty() && clock.elapsed() < 10000) QThread::msleep(10);
    const QString reported = QString::fromUtf8(readAll(report));
    EXPECT_EQ(QFileInfo(reported).canonicalFilePath(), runFolder) << reported.toStdString();
}

#ifdef _WIN32
// The shell's desktop redirected to FOLDER (as a user or a policy moves it) for the test's time.
class RedirectedDesktop {
public:
    explicit RedirectedDesktop(const QString& folder) {
        RegCreateKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        nullptr, &key_, nullptr);
        DWORD size = sizeof old_;
        had_ = RegQueryValueExW(key_, L"Desktop", nullptr, &oldType_, reinterpret_cast<BYTE*>(old_), &size) ==
               ERROR_SUCCESS;
        oldSize_ = size;
        const std::wstring path = QDir::toNativeSeparators(folder).toStdWString();
        RegSetValueExW(key_, L"Desktop", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                       DWORD((path.size() + 1) * sizeof(wchar_t)));
    }
    ~RedirectedDesktop() {
        if (had_) RegSetValueExW(key_, L"Desktop", 0, oldType_, reinterpret_cast<const BYTE*>(old_), oldSize_);
        else RegDeleteValueW(key_, L"Desktop");
        RegCloseKey(key_);
    }

private:
    static constexpr const wchar_t* kShellFolders =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    HKEY key_ = nullptr;
    bool had_ = false;
    DWORD oldType_ = 0, oldSize_ = 0;
    wchar_t old_[MAX_PATH * 2] = {};
};

// The desktop is wherever the shell says, made when it is not there yet; one that cannot be
// made is none, so the export fails instead of writing elsewhere.
TEST(DesktopFolder, FollowsTheShellAndIsMadeOrIsNone) {
    QTemporaryDir root;
    const QString aFile = root.filePath("a file");
    QFile file(aFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct {
        const char* what;
        QString redirectedTo;
        bool made;
    } cases[] = {
        {"there", root.path(), true},
        {"not there yet", root.filePath("桌面 新/深"), true},
        {"under a file", aFile + "/桌面", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RedirectedDesktop desktop(c.redirectedTo);
        const std::optional<QString> folder = core::DesktopFolder();
        if (c.made) {
            ASSERT_TRUE(folder);
            EXPECT_EQ(QFileInfo(*folder).canonicalFilePath(), QFileInfo(c.redirectedTo).canonicalFilePath());
            EXPECT_TRUE(QFileInfo(c.redirectedTo).isDir());
        } else {
            EXPECT_FALSE(folder) << folder.value_or(QString()).toStdString();
        }
    }
    EXPECT_TRUE(QFileInfo(aFile).isFile());
}
#endif

}  // namespace
