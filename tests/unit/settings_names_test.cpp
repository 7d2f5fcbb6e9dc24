/*
 * Checks how the team-name file maps to ten slots and back. ParseTeamNames splits bytes into
 * names, LoadTeamNames does so for the file in the program folder, and SaveTeamNames writes ten
 * lines. Loading never fails in these tests: whatever can't be read becomes empty names.
 */
#include <gtest/gtest.h>

#include "core/failure.h"
#include "core/inifile.h"
#include "core/settings.h"
#include "settings_fixture.h"

using core::TeamNames;

namespace {

// Each case runs on bare bytes and through the file, and both must agree. A line beyond 4096 bytes
// loses its tail, which doesn't spill into the next slot: "next" still lands in slot 2.
TEST(TeamNamesLoad, LinesToSlots) {
    const std::string big(5000, 'n');
    std::string twelve;
    for (int i = 1; i <= 12; ++i) twelve += "t" + std::to_string(i) + "\r\n";
    const struct {
        const char* what;
        std::string bytes;
        TeamNames names;
    } cases[] = {
        {"empty file", "", {}},
        {"three line ends", "a\nb\rc\r\n", {"a", "b", "c"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"twelve lines give the first ten", twelve,
         {"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9", "t10"}},
        {"three lines leave the rest empty", "x\r\ny\r\nz\r\n", {"x", "y", "z"}},
        {"last line without a break", "a\r\nb", {"a", "b"}},
        {"blanks kept", "  a \t\r\n   \r\n", {"  a \t", "   "}},
        {"5000 bytes cut to 4096", big + "\r\nnext", {big.substr(0, 4096), "next"}},
        {"cp936 names", "\xBA\xEC\xB6\xD3\r\n\xA1\xA1\r\n", {"\xBA\xEC\xB6\xD3", "\xA1\xA1"}},
    };
    SettingsFolder folder;
    for (const auto& c : cases) {
        EXPECT_EQ(core::ParseTeamNames(c.bytes), c.names) << c.what;
        folder.write(folder.names(), c.bytes);
        EXPECT_EQ(core::LoadTeamNames(), c.names) << c.what;
    }
}

TEST(TeamNamesLoad, AbsentOrUnreadableFileGivesTenEmptyNames) {
    SettingsFolder folder;
    EXPECT_EQ(core::LoadTeamNames(), TeamNames{});
    // Here the path exists but can't be read as a file.
    QDir().mkdir(folder.names());  // a folder where the file should be
    EXPECT_EQ(core::LoadTeamNames(), TeamNames{});
    // Takes over as the program folder although the first object is still alive.
    SettingsFolder noOpt(false);
    EXPECT_EQ(core::LoadTeamNames(), TeamNames{});
}

TEST(TeamNamesSave, WritesTenCrLfLines) {
    SettingsFolder folder;
    // Eleven longer lines, so any old text left after the save would show.
    folder.write(folder.names(), "old1\r\nold2\r\nold3\r\nold4\r\nold5\r\nold6\r\nold7\r\nold8\r\nold9\r\nold10\r\nold11\r\n");
    core::SaveTeamNames(TeamNames{});
    EXPECT_EQ(folder.read(folder.names()), "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");

    TeamNames names;
    names[0] = "\xBA\xEC";
    names[2] = " c ";
    core::SaveTeamNames(names);
    // Empty names keep their lines; without the blank second line, " c " would load into slot 2
    // instead of slot 3.
    EXPECT_EQ(folder.read(folder.names()), "\xBA\xEC\r\n\r\n c \r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    EXPECT_EQ(core::LoadTeamNames(), names);
    EXPECT_EQ(folder.optEntries(), QStringList{"dm.txt"});
}

}  // namespace
