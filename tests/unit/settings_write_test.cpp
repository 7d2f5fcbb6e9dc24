#include <gtest/gtest.h>

#include <QFileInfo>
#include <functional>
#include <vector>

#include "core/failure.h"
#include "core/inifile.h"
#include "core/keys.h"
#include "core/settings.h"
#include "settings_fixture.h"

using core::IniSet;

// A replaced line is rebuilt whole as key=value with CRLF, in the caller's spelling, so "  A =
// old  " becomes "a=new" even in a LF file. A new key goes after the last line of its section that
// is not blank. If the line before it has no break, one is added first, or x=1 and [canshu] would
// run together; a lone CR already counts as a break.
TEST(SettingsWrite, PlacesTheKeyAndKeepsEveryOtherByte) {
    const struct {
        const char* what;
        std::string before;
        const char* key;
        const char* value;
        std::string after;
    } cases[] = {
        {"empty file", "", "a", "1", "[canshu]\r\na=1\r\n"},
        {"new section at the end", "[other]\r\nx = 1\r\n", "a", "1", "[other]\r\nx = 1\r\n[canshu]\r\na=1\r\n"},
        {"new section after a last line without a break", "[other]\nx=1", "a", "1",
         "[other]\nx=1\r\n[canshu]\r\na=1\r\n"},
        {"replaced in place, no blanks, key spelled as written", "[canshu]\r\n  A =  old  \r\nb=2\r\n", "a", "new",
         "[canshu]\r\na=new\r\nb=2\r\n"},
        {"replaced in a LF file", "[canshu]\na=1\nb=2\n", "a", "9", "[canshu]\na=9\r\nb=2\n"},
        {"replaced on a last line without a break", "[canshu]\r\na=1", "a", "2", "[canshu]\r\na=2\r\n"},
        {"new key after the section's last line, before blank lines",
         "[canshu]\r\na=1\r\n\r\n[other]\r\nb=2\r\n", "c", "3",
         "[canshu]\r\na=1\r\nc=3\r\n\r\n[other]\r\nb=2\r\n"},
        {"a header with blanks inside its brackets names the section", "[ canshu ]\r\na=1\r\n", "a", "2",
         "[ canshu ]\r\na=2\r\n"},
        {"new key in an empty section", "[canshu]\r\n[other]\r\n", "c", "3", "[canshu]\r\nc=3\r\n[other]\r\n"},
        {"new key after a last line without a break", "[canshu]\r\na=1", "c", "3", "[canshu]\r\na=1\r\nc=3\r\n"},
        {"new key after a lone-CR line", "[canshu]\ra=1\r", "c", "3", "[canshu]\ra=1\rc=3\r\n"},
        {"comments, odd spacing and lines without = survive",
         "; top\r\n[Other] \r\n  x =  y \r\n[CANSHU]\r\n;note\r\nno equals here\r\n\t a\t=\t1\r\n",
         "a", "2",
         "; top\r\n[Other] \r\n  x =  y \r\n[CANSHU]\r\n;note\r\nno equals here\r\na=2\r\n"},
        {"only the first section of the name is written",
         "[canshu]\r\nb=1\r\n[canshu]\r\na=1\r\n", "a", "2",
         "[canshu]\r\nb=1\r\na=2\r\n[canshu]\r\na=1\r\n"},
        {"empty value", "[canshu]\r\na=1\r\n", "a", "", "[canshu]\r\na=\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(IniSet(c.before, "canshu", c.key, c.value), c.after) << c.what;
}

TEST(SettingsWrite, WrittenValuesReadBack) {
    SettingsFolder folder;
    folder.write(folder.ini(), "[x]\r\nk=v\r\n");
    for (const auto& key : core::kSaveOrder) core::WriteSetting(key.name, std::string(key.name) + "!");
    for (const auto& key : core::kSaveOrder)
        EXPECT_EQ(core::ReadSetting(key.name), std::string(key.name) + "!");
    const std::string text = folder.read(folder.ini());
    EXPECT_EQ(text.rfind("[x]\r\nk=v\r\n[canshu]\r\nzhubiaoti_juzhong=zhubiaoti_juzhong!\r\n", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 32), "zidong_shiying=zidong_shiying!\r\n");
    EXPECT_EQ(folder.optEntries(), QStringList{"opt.ini"});
}

TEST(SettingsWrite, CreatesTheFileWhenOptExists) {
    SettingsFolder withOpt;
    core::WriteSetting("zhubiaoti_juzhong", "\xCA\xC7");
    EXPECT_EQ(withOpt.read(withOpt.ini()), "[canshu]\r\nzhubiaoti_juzhong=\xCA\xC7\r\n");
}

namespace {

// Each writer of the two files, with the file it writes.
struct Writer {
    const char* file;
    std::function<void()> write;
    std::function<QString()> path;
};

// The names are captured by value because the local array is gone by the time the writer runs.
std::vector<Writer> writers() {
    core::TeamNames names;
    names.fill("new");
    return {{"opt.ini", [] { core::WriteSetting("a", "2"); }, core::SettingsFilePath},
            {"dm.txt", [names] { core::SaveTeamNames(names); }, core::TeamNameFilePath}};
}

}  // namespace

TEST(SettingsFiles, ReadOnlyFileFailsWithTheFullPathAndKeepsItsBytes) {
    for (const Writer& w : writers()) {
        SettingsFolder folder;
        const QString file = folder.path(QString("opt/") + w.file);
        // Holds a=1 where the settings writer would put a=2, so a partial or completed write would
        // show.
        const std::string before = "[canshu]\r\na=1\r\nold\r\n";
        folder.write(file, before);
        SettingsFolder::makeReadOnly(file);
        EXPECT_EQ(failureOf<core::WriteError>(w.write), "Unable to write to " + core::toAnsi(file))
            << w.file;
        EXPECT_EQ(folder.read(file), before) << w.file;
        // The failed write must not leave a second file next to the target either.
        EXPECT_EQ(folder.optEntries(), QStringList{w.file});
    }
}

TEST(SettingsFiles, MissingOptFolderFailsAndCreatesNothing) {
    for (const Writer& w : writers()) {
        SettingsFolder folder(false);
        EXPECT_EQ(failureOf<core::WriteError>(w.write), "Unable to write to " + core::toAnsi(w.path())) << w.file;
        EXPECT_FALSE(QFileInfo::exists(folder.path("opt"))) << w.file;
    }
}

TEST(SettingsWrite, KeysBeforeAFailedWriteKeepTheirNewValues) {
    SettingsFolder folder;
    core::WriteSetting("a", "1");
    SettingsFolder::makeReadOnly(folder.ini());
    EXPECT_THROW(core::WriteSetting("b", "2"), core::WriteError);
    EXPECT_EQ(core::ReadSetting("a"), "1");
    EXPECT_EQ(core::ReadSetting("b"), "b");
}

#ifndef _WIN32  // Windows has no group or other permission bits
TEST(SettingsWrite, KeepsTheFilePermissions) {
    SettingsFolder folder;
    folder.write(folder.ini(), "[canshu]\r\n");
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QFile::setPermissions(folder.ini(), mode);
    core::WriteSetting("a", "1");
    EXPECT_EQ(QFileInfo(folder.ini()).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), mode);
}
#endif

TEST(SettingsWrite, AnUnreadableFileIsNeverReplacedByOneKey) {
    SettingsFolder folder;
    ASSERT_TRUE(QDir().mkdir(folder.ini()));  // a folder where the file should be
    EXPECT_EQ(core::ReadSetting("a"), "a");
    EXPECT_EQ(failureOf<core::WriteError>([&] { core::WriteSetting("a", "1"); }),
              "Unable to write to " + core::toAnsi(core::SettingsFilePath()));
    EXPECT_TRUE(QFileInfo(folder.ini()).isDir());
}
