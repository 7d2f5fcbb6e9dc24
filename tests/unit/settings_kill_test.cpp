// A process killed in the middle of a save leaves each file wholly old or wholly new.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "core/keys.h"
#include "core/settings.h"
#include "settings_fixture.h"

namespace {

// Runs `save(round)` over and over in a child process and kills it at random moments.
// After each kill `check` sees the file as the child left it.
void killWhileSaving(const std::function<void(int)>& save, const std::function<void()>& check) {
    // The fixed seed repeats the same sequence of delays in each run, though where a kill lands in
    // a save still depends on scheduling.
    std::mt19937 random(12345);
    for (int kill = 0; kill < 40; ++kill) {
        // The child gets a copy of the parent's memory, including the program folder setting, so
        // it saves into the very files the parent checks.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int round = 0;; ++round) {
                try {
                    save(round);
                } catch (...) {
                    // Leaves at once, without exit handlers or flushing output buffers copied from
                    // the parent. Returning instead would carry on the test in the child and
                    // remove the folder the parent still uses. The normal exit is what the
                    // WIFSIGNALED check below reports.
                    _exit(3);
                }
            }
        }
        // The delay is 200 to 20199 microseconds, as the remainder runs from 0 to 19999.
        std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting reaps the child and ensures that it is gone before check reads the file.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";
        check();
        // An EXPECT inside check does not stop anything by itself; this keeps the first bad file
        // from being overwritten by the next child.
        if (testing::Test::HasFailure()) return;
    }
}

}  // namespace

TEST(SettingsKill, TeamNameFileIsOldOrNew) {
    SettingsFolder folder;
    core::TeamNames a, b;
    // Both versions have the same length but differ in every name byte, so the size cannot reveal
    // a mixture and only the full comparison does.
    a.fill(std::string(4000, 'a'));
    b.fill(std::string(4000, 'b'));
    // A complete file must exist before the first kill, which may come before the child has
    // finished any save.
    core::SaveTeamNames(a);
    const std::string textA = folder.read(folder.names()), textB = [&] {
        std::string t;
        for (const auto& n : b) t += n + "\r\n";
        return t;
    }();
    // Each child starts at round 0 and writes b first, then alternates, so successive saves within
    // a child always change the content.
    killWhileSaving([&](int round) { core::SaveTeamNames(round % 2 ? a : b); },
                    [&] {
                        const std::string now = folder.read(folder.names());
                        EXPECT_TRUE(now == textA || now == textB) << "a mixed file of " << now.size() << " bytes";
                        // Whatever a kill leaves behind never takes the data file's name.
                        for (const QString& entry : folder.optEntries())
                            EXPECT_TRUE(entry == "dm.txt" || !entry.endsWith(".txt")) << entry.toStdString();
                    });
}

TEST(SettingsKill, SettingsFileIsOldOrNew) {
    SettingsFolder folder;
    const std::string head = "; kept\r\n[other]\r\nx=1\r\n[canshu]\r\n";
    // The text ends with the section header, so the new key lands directly after it and the
    // expected file is simply head plus one line.
    folder.write(folder.ini(), head);
    const std::string valueA(3000, 'a'), valueB(3000, 'b');
    core::WriteSetting("k", valueA);
    killWhileSaving([&](int round) { core::WriteSetting("k", round % 2 ? valueA : valueB); },
                    [&] {
                        const std::string now = folder.read(folder.ini());
                        EXPECT_TRUE(now == head + "k=" + valueA + "\r\n" || now == head + "k=" + valueB + "\r\n")
                            << "a mixed file of " << now.size() << " bytes";
                        // A leftover is allowed, but not under a name ending in .ini.
                        for (const QString& entry : folder.optEntries())
                            EXPECT_TRUE(entry == "opt.ini" || !entry.endsWith(".ini")) << entry.toStdString();
                    });
    std::cerr << "left in opt: " << folder.optEntries().join(' ').toStdString() << "\n";
}

// One WriteSettings call must replace all keys in a single step. Saving them one by one would let
// a kill leave some keys with 'a' values and others with 'b' values, which matches neither text.
TEST(SettingsKill, AWholeSaveOfEveryKeyIsOldOrNew) {
    SettingsFolder folder;
    folder.write(folder.ini(), "; kept\r\n[canshu]\r\n");
    core::KeyValues a, b;
    for (const core::SettingKey& k : core::kSaveOrder) {
        a.emplace_back(k.name, std::string(300, 'a'));
        b.emplace_back(k.name, std::string(300, 'b'));
    }
    core::WriteSettings(a);
    // The expected texts are taken from finished saves, so the test does not depend on how new
    // keys are laid out in the file.
    const std::string textA = folder.read(folder.ini());
    core::WriteSettings(b);
    const std::string textB = folder.read(folder.ini());
    killWhileSaving([&](int round) { core::WriteSettings(round % 2 ? a : b); },
                    [&] {
                        const std::string now = folder.read(folder.ini());
                        EXPECT_TRUE(now == textA || now == textB) << "a mixed file of " << now.size() << " bytes";
                    });
}
