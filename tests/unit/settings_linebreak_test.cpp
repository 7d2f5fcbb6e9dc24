// A line break inside a key, a value or a team name never reaches the files: each CR LF,
// lone CR and lone LF is written as one blank, whoever calls the writers.
#include <gtest/gtest.h>

#include "core/keys.h"
#include "core/oneline.h"
#include "core/settings.h"
#include "settings_fixture.h"

namespace {

// One case: its label, the text handed in and the text expected in the file.
struct Break {
    const char* what;
    std::string text;
    std::string written;
};

// Only CR followed by LF counts as a pair. Thus "a\n\rb" holds two breaks and gets two blanks, and
// so does "a\r\n\r\nb" with its four bytes. Tabs and other bytes stay.
const Break kBreaks[] = {
    {"CR LF", "Title\r\nPic_height=5", "Title Pic_height=5"},
    {"lone LF", "AAA\nBBB", "AAA BBB"},
    {"lone CR", "AAA\rBBB", "AAA BBB"},
    {"LF CR is two breaks", "a\n\rb", "a  b"},
    {"two CR LF", "a\r\n\r\nb", "a  b"},
    {"at both ends", "\r\nmid\n", " mid "},
    {"cp936 around it", "\xBA\xEC\r\n\xB6\xD3", "\xBA\xEC \xB6\xD3"},
    {"none", "plain \t text", "plain \t text"},
};

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // Moving on by one byte would count overlapping matches too; the patterns used here can't
    // overlap.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(LineBreaks, BecomeOneBlankEach) {
    for (const Break& b : kBreaks) {
        EXPECT_EQ(core::OnOneLine(b.text), b.written) << b.what;
        // The second overload works on Qt text, so the same cases go through fromAnsi.
        EXPECT_EQ(core::OnOneLine(core::fromAnsi(b.text)), core::fromAnsi(b.written)) << b.what;
    }
}

// The first case would otherwise slip its own "Pic_height=5" line in ahead of the real one.
TEST(LineBreaks, ASettingValueStaysOnItsLine) {
    for (const Break& b : kBreaks) {
        SettingsFolder folder;
        folder.write(folder.ini(), "[canshu]\r\nzhubiaoti_caption=old\r\nPic_height=262\r\n");
        core::WriteSetting("zhubiaoti_caption", b.text);
        EXPECT_EQ(folder.read(folder.ini()),
                  "[canshu]\r\nzhubiaoti_caption=" + b.written + "\r\nPic_height=262\r\n")
            << b.what;
        EXPECT_EQ(core::ReadSetting("Pic_height"), "262") << b.what;
    }
}

// Both keys become "a b", so the second write must find the first one's line and replace it
// instead of adding another.
TEST(LineBreaks, AKeyStaysOnItsLineAndIsFoundAgain) {
    SettingsFolder folder;
    core::WriteSetting("a\r\nb", "1");
    core::WriteSetting("a\nb", "2");
    EXPECT_EQ(folder.read(folder.ini()), "[canshu]\r\na b=2\r\n");
    EXPECT_EQ(core::ReadSetting("a b"), "2");
}

TEST(LineBreaks, TeamNamesStayTenLines) {
    for (const Break& b : kBreaks) {
        SettingsFolder folder;
        core::TeamNames names;
        for (size_t i = 0; i < names.size(); ++i) names[i] = "t" + std::to_string(i + 1);
        // The first and last slots are used because a stray break there would shift the later
        // names or add an eleventh line.
        names[0] = b.text;
        names[9] = b.text;
        core::SaveTeamNames(names);
        const std::string file = folder.read(folder.names());
        EXPECT_EQ(count(file, "\r\n"), 10u) << b.what;
        // Ten CR LF pairs hold ten CRs and ten LFs, so a total of 20 rules out lone ones.
        EXPECT_EQ(count(file, "\r") + count(file, "\n"), 20u) << b.what;
        const core::TeamNames back = core::LoadTeamNames();
        EXPECT_EQ(back[0], b.written) << b.what;
        EXPECT_EQ(back[1], "t2") << b.what;
        EXPECT_EQ(back[9], b.written) << b.what;
    }
}

}  // namespace
