// The settings dialog's save on the file side: every key in one replacement, and the rule of
// what is written after a load that ended early.
#include <gtest/gtest.h>

#include "core/inifile.h"
#include "core/keys.h"
#include "core/saverule.h"
#include "core/settings.h"
#include "settings_fixture.h"

TEST(SettingsSave, AllKeysInOneReplacementLeaveTheBytesOfOneWriteEach) {
    const std::string starts[] = {
        "",
        "[other]\nx=1",
        "; top\r\n[CanShu]\r\nPIC_HEIGHT=1\r\nkept=1\r\n\r\n[other]\r\nPic_width=2\r\n",
        "[canshu]\rbeijing_pic=a\rkaiqiyinxiao=1",
        "[canshu]\r\n[canshu]\r\nPic_height=3\r\n",
    };
    core::KeyValues keys;
    for (const core::SettingKey& k : core::kSaveOrder) keys.emplace_back(k.name, "v " + std::string(k.name));
    for (const std::string& start : starts) {
        SettingsFolder folder;
        if (!start.empty()) folder.write(folder.ini(), start);
        for (const auto& [key, value] : keys) core::WriteSetting(key, value);
        const std::string oneEach = folder.read(folder.ini());
        folder.write(folder.ini(), start);
        core::WriteSettings(keys);
        EXPECT_EQ(folder.read(folder.ini()), oneEach) << start;
        EXPECT_EQ(folder.optEntries(), QStringList{"opt.ini"});
    }
}

TEST(SettingsSave, KeysNotLoadedNorChangedKeepWhatTheFileHolds) {
    SettingsFolder folder;
    folder.write(folder.ini(), "[canshu]\r\nbeijing_pic=a.jpg\r\nPic_height=12px\r\nzhubiaoti_caption=T\r\n");
    // Loading ended at Pic_height: the picture was loaded, the rest holds designed values.
    const std::vector<core::ControlValue> controls = {
        {core::key::beijing_pic, "a.jpg", true, false},
        {core::key::Pic_height, "0", false, false},             // unreadable, left alone
        {core::key::Pic_width, "0", false, false},              // absent, left alone
        {core::key::zhubiaoti_caption, "New", false, true},     // typed by the operator
        {core::key::Pic1_top, "5", false, true},                // absent, set by the operator
        {core::key::kaiqiyinxiao, "0", true, false},            // loaded, absent: written
    };
    core::WriteSettings(core::KeysToWrite(controls));
    EXPECT_EQ(folder.read(folder.ini()),
              "[canshu]\r\nbeijing_pic=a.jpg\r\nPic_height=12px\r\nzhubiaoti_caption=New\r\nPic1_top=5\r\nkaiqiyinxiao=0\r\n");
}
