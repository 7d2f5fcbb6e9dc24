#include <gtest/gtest.h>

#include <QFileInfo>

#include "platform/failure.h"
#include "settings/inifile.h"
#include "settings/keys.h"
#include "settings/settings.h"
#include "settings_fixture.h"

using settings::IniSet;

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
    for (const auto& key : settings::kSaveOrder) settings::WriteSetting(key.name, std::string(key.name) + "!");
    for (const auto& key : settings::kSaveOrder)
        EXPECT_EQ(settings::ReadSetting(key.name), std::string(key.name) + "!");
    const std::string text = folder.read(folder.ini());
    EXPECT_EQ(text.rfind("[x]\r\nk=v\r\n[canshu]\r\nzhubiaoti_juzhong=zhubiaoti_juzhong!\r\n", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 28), "kaiqiyinxiao=kaiqiyinxiao!\r\n");
    EXPECT_EQ(folder.optEntries(), QStringList{"opt.ini"});
}

TEST(SettingsWrite, CreatesTheFileOnlyWhenOptExists) {
    SettingsFolder withOpt;
    settings::WriteSetting("zhubiaoti_juzhong", "\xCA\xC7");
    EXPECT_EQ(withOpt.read(withOpt.ini()), "[canshu]\r\nzhubiaoti_juzhong=\xCA\xC7\r\n");

    SettingsFolder noOpt(false);
    try {
        settings::WriteSetting("zhubiaoti_juzhong", "\xCA\xC7");
        ADD_FAILURE() << "no failure";
    } catch (const platform::WriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + settings::SettingsFilePath());
    }
    EXPECT_FALSE(QFileInfo::exists(noOpt.path("opt")));
}

TEST(SettingsWrite, ReadOnlyFileFailsWithTheFullPathAndStaysAsItWas) {
    SettingsFolder folder;
    const std::string before = "[canshu]\r\na=1\r\n";
    folder.write(folder.ini(), before);
    SettingsFolder::makeReadOnly(folder.ini());
    try {
        settings::WriteSetting("a", "2");
        ADD_FAILURE() << "no failure";
    } catch (const platform::WriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + platform::toAnsi(folder.ini()));
    }
    EXPECT_EQ(folder.read(folder.ini()), before);
    EXPECT_EQ(folder.optEntries(), QStringList{"opt.ini"});
}

TEST(SettingsWrite, KeysBeforeAFailedWriteKeepTheirNewValues) {
    SettingsFolder folder;
    settings::WriteSetting("a", "1");
    SettingsFolder::makeReadOnly(folder.ini());
    EXPECT_THROW(settings::WriteSetting("b", "2"), platform::WriteError);
    EXPECT_EQ(settings::ReadSetting("a"), "1");
    EXPECT_EQ(settings::ReadSetting("b"), "b");
}

TEST(SettingsWrite, KeepsTheFilePermissions) {
    SettingsFolder folder;
    folder.write(folder.ini(), "[canshu]\r\n");
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QFile::setPermissions(folder.ini(), mode);
    settings::WriteSetting("a", "1");
    EXPECT_EQ(QFileInfo(folder.ini()).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), mode);
}
