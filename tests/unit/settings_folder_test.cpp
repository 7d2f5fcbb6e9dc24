// An opt folder that takes no new file, as an ordinary user meets it: the files in it that can
// be written are still saved (in place), a read-only or absent file still fails.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#else
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include <functional>

#include "core/failure.h"
#include "core/keys.h"
#include "core/settings.h"
#include "settings_fixture.h"

namespace {

#ifdef _WIN32
// Wine keeps a new file out of a folder where the host's permissions do, and reports it as
// access denied, as Windows does for a folder without the right to add files; the files in it
// stay writable. Windows programs cannot take a folder's write permission away under Wine, so
// the host's chmod does it (Wine starts a host program that a Windows program names, but tells
// nothing of its end: the command leaves a mark beside the folder when it is done). No
// permission stops the host's root: the tests run as an ordinary user
// (tests/windows/as_user.sh) and skip where the folder still takes a file.
bool runOnHost(const QString& folder, const QString& command) {
    using UnixName = char*(CDECL*)(const wchar_t*);
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    if (!unixName) return false;  // not under Wine
    char* name = unixName(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(folder).utf16()));
    if (!name) return false;
    const QString dir = QString::fromUtf8(name);
    HeapFree(GetProcessHeap(), 0, name);
    const QString mark = folder + ".done";
    QFile::remove(mark);
    std::wstring line = (QStringLiteral("sh -c \"") + QString(command).replace("DIR", "'" + dir + "'") +
                         " && : >'" + dir + ".done'\"").toStdWString();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(L"Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(mark)) {
        if (clock.elapsed() > 10000) return false;
        QThread::msleep(10);
    }
    QFile::remove(mark);
    return true;
}

// Whether the folder refuses a new file as a folder without the right to add files does.
bool refusesNewFile(const QString& folder) {
    const std::wstring probe = QDir::toNativeSeparators(folder + "/probe").toStdWString();
    const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_ACCESS_DENIED;
    CloseHandle(file);
    DeleteFileW(probe.c_str());
    return false;
}

std::string asOrdinaryUser(const std::function<std::string()>& work) { return work(); }

// A program folder whose opt folder takes no new file.
class ReadOnlyOpt {
public:
    ~ReadOnlyOpt() { open(); }
    SettingsFolder& base() { return folder_; }
    // Whether the folder could be closed to new files here.
    bool closed() const { return closed_; }
    // Writes a file with the given mode (only its owner's write bit counts), then closes the folder.
    void give(const QString& file, const std::string& bytes, unsigned mode) {
        open();
        folder_.write(file, bytes);
        if (!(mode & 0200)) SettingsFolder::makeReadOnly(file);
        close();
    }
    void close() {
        if (closed_ || !runOnHost(opt(), QStringLiteral("chmod a-w DIR"))) return;
        closed_ = true;
        if (!refusesNewFile(opt())) open();
    }

private:
    QString opt() const { return folder_.path("opt"); }
    void open() {
        if (closed_) closed_ = !runOnHost(opt(), QStringLiteral("chmod u+w DIR"));
    }
    SettingsFolder folder_;
    bool closed_ = false;
};
#define SKIP_UNLESS_CLOSED(opt) \
    if (!(opt).closed()) GTEST_SKIP() << "the folder still takes a new file (the host's root?)"
#else
constexpr uid_t kOrdinaryUser = 65534;  // nobody
constexpr gid_t kOrdinaryGroup = 65534;

// Runs `work` in a child process as an ordinary user (the tests may run as root, whom no
// folder permission stops) and returns what it returned, or a note on how it died.
std::string asOrdinaryUser(const std::function<std::string()>& work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "<no pipe>";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kOrdinaryGroup) != 0 ||
                               setuid(kOrdinaryUser) != 0))
            _exit(2);
        const std::string result = work();
        const bool sent = write(pipeEnds[1], result.data(), result.size()) == ssize_t(result.size());
        _exit(sent ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string result;
    char buffer[512];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, size_t(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "<child ended with status " + std::to_string(status) + ">";
    return result;
}

// A program folder whose opt folder belongs to the ordinary user and takes no new file.
class ReadOnlyOpt {
public:
    ReadOnlyOpt() {
        chmod(base().path("").toLocal8Bit().constData(), 0755);
    }
    ~ReadOnlyOpt() { chmod(opt().constData(), 0755); }
    SettingsFolder& base() { return folder_; }
    QByteArray opt() { return folder_.path("opt").toLocal8Bit(); }
    // Writes a file of the user's with the given mode, then closes the folder.
    void give(const QString& file, const std::string& bytes, mode_t mode) {
        chmod(opt().constData(), 0755);
        folder_.write(file, bytes);
        chown(file.toLocal8Bit().constData(), kOrdinaryUser, kOrdinaryGroup);
        chmod(file.toLocal8Bit().constData(), mode);
        close();
    }
    void close() {
        chown(opt().constData(), kOrdinaryUser, kOrdinaryGroup);
        chmod(opt().constData(), 0555);
    }

private:
    SettingsFolder folder_;
};
#define SKIP_UNLESS_CLOSED(opt)
#endif

std::string saveEverything(const core::TeamNames& names) {
    return failureOf<core::WriteError>([&] {
        for (const core::SettingKey& k : core::kSaveOrder) core::WriteSetting(k.name, "v_" + std::string(k.name));
        core::SaveTeamNames(names);
    });
}

TEST(ReadOnlyOptFolder, WritableFilesAreSavedInPlace) {
    ReadOnlyOpt opt;
    SettingsFolder& folder = opt.base();
    opt.give(folder.ini(), "[other]\r\nx=1\r\n[canshu]\r\nPic_height=262\r\n", 0644);
    opt.give(folder.names(), "old\r\n", 0644);
    SKIP_UNLESS_CLOSED(opt);
    core::TeamNames names;
    names.fill("new");
    EXPECT_EQ(asOrdinaryUser([&] { return saveEverything(names); }), "<no failure>");
    const std::string ini = folder.read(folder.ini());
    EXPECT_EQ(ini.rfind("[other]\r\nx=1\r\n[canshu]\r\nPic_height=v_Pic_height\r\n", 0), 0u) << ini;
    for (const core::SettingKey& k : core::kSaveOrder)
        EXPECT_EQ(core::ReadSetting(k.name), "v_" + std::string(k.name));
    EXPECT_EQ(core::LoadTeamNames(), names);
    EXPECT_EQ(folder.optEntries(), (QStringList{"dm.txt", "opt.ini"}));
}

TEST(ReadOnlyOptFolder, ReadOnlyOrAbsentFilesStillFail) {
    const struct {
        const char* what;
        unsigned iniMode;  // 0: no settings file
        unsigned namesMode;
        bool iniFails;
    } cases[] = {
        {"read-only settings file", 0444, 0644, true},
        {"no settings file", 0, 0644, true},
        {"read-only team-name file", 0644, 0444, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReadOnlyOpt opt;
        SettingsFolder& folder = opt.base();
        const std::string ini = "[canshu]\r\na=1\r\n", names = "old\r\n";
        if (c.iniMode) opt.give(folder.ini(), ini, c.iniMode);
        opt.give(folder.names(), names, c.namesMode);
        SKIP_UNLESS_CLOSED(opt);
        const std::string failure = asOrdinaryUser([] { return saveEverything({}); });
        EXPECT_EQ(failure, "Unable to write to " +
                               core::toAnsi(c.iniFails ? folder.ini() : folder.names()));
        if (!c.iniMode) EXPECT_EQ(folder.read(folder.ini()), "<absent>");
        else if (c.iniFails) EXPECT_EQ(folder.read(folder.ini()), ini);
        else EXPECT_EQ(core::ReadSetting("kaiqiyinxiao"), "v_kaiqiyinxiao");  // every key saved
        EXPECT_EQ(folder.read(folder.names()), names);
    }
}

#ifndef _WIN32  // the file size limit
// Written in place, a write that the file system cuts short (the file size limit here, as a
// full disk would) fails.
TEST(ReadOnlyOptFolder, AShortWriteInPlaceFails) {
    ReadOnlyOpt opt;
    SettingsFolder& folder = opt.base();
    opt.give(folder.names(), "old\r\n", 0644);
    core::TeamNames names;
    names.fill(std::string(4000, 'n'));
    const std::string failure = asOrdinaryUser([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
        return failureOf<core::WriteError>([&] { core::SaveTeamNames(names); });
    });
    EXPECT_EQ(failure, "Unable to write to " + core::toAnsi(folder.names()));
}
#endif

}  // namespace
