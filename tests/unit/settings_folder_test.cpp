// An opt folder that takes no new file, as an ordinary user meets it: the files in it that can
// be written are still saved (in place), a read-only or absent file still fails.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "core/failure.h"
#include "core/keys.h"
#include "core/settings.h"
#include "settings_fixture.h"

namespace {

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
        mode_t iniMode;  // 0: no settings file
        mode_t namesMode;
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
        const std::string failure = asOrdinaryUser([] { return saveEverything({}); });
        EXPECT_EQ(failure, "Unable to write to " +
                               core::toAnsi(c.iniFails ? folder.ini() : folder.names()));
        if (!c.iniMode) EXPECT_EQ(folder.read(folder.ini()), "<absent>");
        else if (c.iniFails) EXPECT_EQ(folder.read(folder.ini()), ini);
        else EXPECT_EQ(core::ReadSetting("kaiqiyinxiao"), "v_kaiqiyinxiao");  // every key saved
        EXPECT_EQ(folder.read(folder.names()), names);
    }
}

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

}  // namespace
