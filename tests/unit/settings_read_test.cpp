/*
 * Checks how the bytes of a settings file become values, from single lines of text up to the calls
 * that read and write opt.ini. The text cases go through IniLookup, SettingsValues and the
 * piecewise section scanner, which must all agree. The file cases write exact bytes into a
 * temporary program folder and read them back through the core functions, which find the file by
 * the process-wide program folder. Throughout, text is returned as cp936, a missing key reads as
 * its own name, and an empty value is distinct from a missing one.
 */
#include <gtest/gtest.h>

#include "core/failure.h"
#include "core/inifile.h"
#include "core/settings.h"
#include "core/settingsvalues.h"
#include "settings_fixture.h"

using core::IniLookup;

namespace {

// One lookup in the section "canshu". An empty string in `value` means the key is there with
// nothing after its '=', which is a different result from no value at all.
struct ReadCase {
    const char* what;
    std::string text;
    const char* key;
    std::optional<std::string> value;  // nothing: the key counts as absent
};

}  // namespace

TEST(SettingsRead, ValueRules) {
    // Longer than the 2047 bytes that a value is cut to. The order of steps matters for the quoted
    // case: removing the quotes first leaves 2047 letters, while cutting first would leave an
    // opening quote and 2046 letters.
    const std::string big(3000, 'v');
    const ReadCase cases[] = {
        {"plain", "[canshu]\r\nPic_height=262\r\n", "Pic_height", "262"},
        {"section and key in other case", "[CanShu]\r\npic_HEIGHT=7\r\n", "Pic_height", "7"},
        {"first = splits", "[canshu]\r\na=b=c\r\n", "a", "b=c"},
        {"blanks around name and value", "[canshu]\r\n  a \t=  x y \t\r\n", "a", "x y"},
        {"double quotes removed, inner blanks kept", "[canshu]\r\na=  \" x \"  \r\n", "a", " x "},
        {"single quotes removed", "[canshu]\r\na='x'\r\n", "a", "x"},
        {"unmatched quotes kept", "[canshu]\r\na=\"x'\r\n", "a", "\"x'"},
        {"a lone quote kept", "[canshu]\r\na=\"\r\n", "a", "\""},
        {"only one pair removed", "[canshu]\r\na=\"\"x\"\"\r\n", "a", "\"x\""},
        {"empty quotes", "[canshu]\r\na=\"\"\r\n", "a", ""},
        {"empty value", "[canshu]\r\nPic_height=\r\n", "Pic_height", ""},
        {"blank value", "[canshu]\r\nPic_height=   \r\n", "Pic_height", ""},
        {"absent section", "[other]\r\na=1\r\n", "a", std::nullopt},
        {"absent key", "[canshu]\r\nb=1\r\n", "a", std::nullopt},
        {"key in another section", "[canshu]\r\nb=1\r\n[other]\r\na=2\r\n", "a", std::nullopt},
        {"key before every section", "a=1\r\n[canshu]\r\n", "a", std::nullopt},
        {"line without = is no key", "[canshu]\r\na\r\n", "a", std::nullopt},
        {"LF line ends", "[canshu]\na=1\nb=2\n", "b", "2"},
        {"lone CR line ends", "[canshu]\ra=1\rb=2\r", "b", "2"},
        {"last line without a break", "[canshu]\r\na=1", "a", "1"},
        {"leading blanks before header and key", "  [canshu]\r\n\t a=1\r\n", "a", "1"},
        {"text after the header", "[canshu] ; note\r\na=1\r\n", "a", "1"},
        {"first of two lines of a key", "[canshu]\r\na=1\r\na=2\r\n", "a", "1"},
        {"only the first section of a name counts", "[canshu]\r\nb=1\r\n[canshu]\r\na=2\r\n", "a",
         std::nullopt},
        // As Windows reads them (recorded by Wine's kernel32 profile tests):
        {"blanks inside brackets are dropped", "[ canshu ]\r\na=1\r\n", "a", "1"},
        {"tabs inside brackets are dropped", "[\tcanshu \t]\r\na=1\r\n", "a", "1"},
        {"blanks inside brackets of another name", "[ canshu2 ]\r\na=1\r\n", "a", std::nullopt},
        {"a line without = between keys", "[canshu]\r\nname1=val1\r\nname3\r\nname4=a\r\n", "name4", "a"},
        {"a line without = is not the key of its text", "[canshu]\r\nname2=\r\nname3\r\n", "name3", std::nullopt},
        {"a line with no key name", "[canshu]\r\n=val5\r\na=1\r\n", "a", "1"},
        {"quoted value, CR line ends", "[canshu]\rname1=val1\rname2=\"val2\"\r", "name2", "val2"},
        {"key in other case", "[section1]\r\n[canshu]\r\nname1=val1\r\n", "NaMe1", "val1"},
        {"empty section name is another section", "[]\r\na=1\r\n", "a", std::nullopt},
        {"cut to 2047 bytes", "[canshu]\r\na=" + big + "\r\n", "a", big.substr(0, 2047)},
        {"2047 bytes kept whole", "[canshu]\r\na=" + big.substr(0, 2047) + "\r\n", "a",
         big.substr(0, 2047)},
        {"quoted value cut after the quotes go", "[canshu]\r\na=\"" + big + "\"\r\n", "a",
         big.substr(0, 2047)},
        {"cp936 value", "[canshu]\r\nzhubiaoti_juzhong=\xCA\xC7\r\n", "zhubiaoti_juzhong", "\xCA\xC7"},
        {"brackets in lines before the section, blanks before its header",
         "[other]\r\nx=[a]\r\ny=[\r\n \t[canshu]\r\na=1\r\n", "a", "1"},
        {"lone CRs and LFs before the section", "x=1\ry=[2\n\r[canshu] \rb=2\r", "b", "2"},
        {"a header that is not the first '[' of its line", "x=[\r\n=[canshu]\r\nc=3\r\n", "c", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IniLookup(c.text, "canshu", c.key), c.value) << c.what;
        // The settings read once hold the same, whatever pieces the text comes in.
        const core::SettingsValues values = core::SettingsValues::Parse(c.text);
        EXPECT_EQ(values.has(c.key), c.value.has_value()) << c.what;
        // text() has no way to report absence and falls back to the key name, so has() is needed
        // to tell a missing key from one whose value equals its name.
        EXPECT_EQ(values.text(c.key), c.value.value_or(c.key)) << c.what;
        // Every split position is tried, including 0 and the full length, where one piece is
        // empty. This covers breaks between CR and LF, inside a header, inside a key name and
        // between the two bytes of a cp936 character.
        for (size_t cut = 0; cut <= c.text.size(); ++cut) {
            core::IniSectionScanner scanner("canshu");
            scanner.feed(std::string_view(c.text).substr(0, cut));
            scanner.feed(std::string_view(c.text).substr(cut));
            // finish() ends the input, so a last line without a line break must be delivered here
            // as well.
            const auto found = core::SettingsValues::FromEntries(scanner.finish());
            // ASSERT stops at the first bad cut; the long texts would otherwise repeat one fault
            // thousands of times.
            ASSERT_EQ(found.text(c.key), values.text(c.key)) << c.what << ", cut at " << cut;
        }
    }
}

TEST(SettingsValues, NumbersByTheIntegerRuleAndTheFirstLineOfAKey) {
    const auto values = core::SettingsValues::Parse(
        "[other]\r\nPic_height=1\r\n[canshu]\r\nPIC_HEIGHT= $1F \r\nPic_height=2\r\nPic_width=12a\r\n"
        "Pic1_top=\r\n[canshu]\r\nPic1_left=3\r\n");
    // The line in [other] is skipped, and of the two lines in [canshu] the first wins although its
    // case differs. "$1F" is hexadecimal: 1 * 16 + 15 = 31, with the blanks around it dropped.
    EXPECT_EQ(values.integer("Pic_height"), 31);
    // "12a" gives nothing rather than 12: the whole text has to be a number.
    EXPECT_EQ(values.integer("Pic_width"), std::nullopt);
    // Present but empty gives no integer, while text() still returns the empty string and not the
    // key name.
    EXPECT_EQ(values.integer("Pic1_top"), std::nullopt);
    EXPECT_EQ(values.text("Pic1_top"), "");
    EXPECT_EQ(values.integer("Pic1_left"), std::nullopt);  // only the first section counts
    EXPECT_EQ(values.text("Pic1_left"), "Pic1_left");
    EXPECT_FALSE(core::SettingsValues().has("a"));
}

TEST(SettingsValues, ReadFromTheFileWithALargeSectionBeforeIt) {
    SettingsFolder folder;
    std::string other = "[other]\r\n";
    // Adds numbered lines of at least 65 bytes until the section reaches 3 MiB (3 * 1048576
    // bytes), so [canshu] starts far into the file.
    for (int i = 0; other.size() < (3u << 20); ++i) other += "k" + std::to_string(i) + "=" + std::string(60, 'x') + "\r\n";
    // A block boundary falls inside these lines.
    folder.write(folder.ini(), other + "[canshu]\r\nPic_height=262\r\nzhubiaoti_caption=\"\xD6\xAA\" \r\n[x]\r\nPic_width=1\r\n");
    const auto values = core::SettingsValues::Read();
    EXPECT_EQ(values.integer("Pic_height"), 262);
    // D6 AA is also well-formed UTF-8, for U+05AA, but cp936 lacks that character, so the bytes
    // are kept as cp936. The quotes and the blank after them are gone.
    EXPECT_EQ(values.text("zhubiaoti_caption"), "\xD6\xAA");
    // The [x] header ends the section, so the key after it does not count.
    EXPECT_FALSE(values.has("Pic_width"));
    EXPECT_FALSE(values.has("k5"));
}

TEST(SettingsRead, DoubleByteNamesMatchExactly) {
    // The trail byte 0x41 must not match 0x61: only single-byte letters ignore case.
    EXPECT_EQ(IniLookup("[canshu]\r\n\x81\x41=1\r\n", "canshu", "\x81\x41"), "1");
    // 81 is a lead byte, so 81 41 and 81 61 are two different characters; a comparison that
    // ignored case byte by byte would take them for the same name.
    EXPECT_EQ(IniLookup("[canshu]\r\n\x81\x41=1\r\n", "canshu", "\x81\x61"), std::nullopt);
}

TEST(SettingsRead, AbsentFileSectionOrKeyReadsAsTheKeyName) {
    SettingsFolder folder;
    // The opt folder exists but holds no opt.ini yet, and reading it is not an error.
    EXPECT_EQ(core::ReadSetting("Pic_height"), "Pic_height");
    // The fallback text is what gets converted, so the message for a missing number quotes the key
    // name.
    EXPECT_EQ(failureOf<core::ConversionError>([&] { core::ReadSettingInt("Pic_height"); }),
              std::string("'Pic_height' is not a valid integer value"));
    folder.write(folder.ini(), "[other]\r\nPic_height=5\r\n");
    EXPECT_EQ(core::ReadSetting("Pic_height"), "Pic_height");
    folder.write(folder.ini(), "[canshu]\r\nPic_width=5\r\n");
    EXPECT_EQ(core::ReadSetting("Pic_height"), "Pic_height");
    EXPECT_EQ(core::ReadSettingInt("Pic_width"), 5);
}

TEST(SettingsRead, EmptyValueFailsItsConversionWithTheEmptyText) {
    SettingsFolder folder;
    folder.write(folder.ini(), "[canshu]\r\nPic_height=\r\nPic_top= $1F \r\n");
    // The key is present, so the fallback to its name does not apply. The conversion below
    // therefore quotes '' and not 'Pic_height', which tells an empty value from a missing one.
    EXPECT_EQ(core::ReadSetting("Pic_height"), "");
    EXPECT_EQ(core::ReadSettingInt("Pic_top"), 31);
    EXPECT_EQ(failureOf<core::ConversionError>([&] { core::ReadSettingInt("Pic_height"); }),
              std::string("'' is not a valid integer value"));
}

TEST(SettingsRead, PathsAreBuiltOnTheProgramFolder) {
    // Given without a final slash; ProgramFolder() adds it, and both file paths rely on it.
    core::SetProgramFolder(QStringLiteral("/x/背景"));
    EXPECT_EQ(core::ProgramFolder(), QStringLiteral("/x/背景/"));
    EXPECT_EQ(core::SettingsFilePath(), QStringLiteral("/x/背景/opt/opt.ini"));
    EXPECT_EQ(core::TeamNameFilePath(), QStringLiteral("/x/背景/opt/dm.txt"));
    core::SetProgramFolder({});
}

// Folder names cp936 cannot hold (Korean, a character beyond the BMP) work as any other.
TEST(SettingsRead, ProgramFolderWithAnyCharacters) {
    // U+20000 takes two UTF-16 units, a surrogate pair, so this name also shows that such pairs
    // survive on the way to the file system.
    for (const char* name : {"/记分 牌", "/한국어/记分牌", "/\U00020000字/记分牌"}) {
        QTemporaryDir base;
        const QString folder = base.path() + QString::fromUtf8(name);
        // Creates the named folder and opt in one call, as no SettingsFolder prepares them here.
        ASSERT_TRUE(QDir().mkpath(folder + "/opt"));
        core::SetProgramFolder(folder);
        core::WriteSetting("a", "1");
        EXPECT_EQ(core::ReadSetting("a"), "1") << name;
        EXPECT_TRUE(QFile::exists(folder + "/opt/opt.ini")) << name;
        // Only the first name is given; the remaining entries are empty.
        core::SaveTeamNames({"\xD0\xC7"});
        EXPECT_EQ(core::LoadTeamNames()[0], "\xD0\xC7") << name;
        core::SetProgramFolder({});
    }
}

namespace {
// Writes the low byte of each unit first: 记 is U+8BB0 and becomes B0 8B. No mark is added, so the
// caller puts FF FE in front.
std::string utf16le(const QString& text) {
    std::string bytes;
    for (const QChar c : text) bytes += {char(c.unicode() & 0xFF), char(c.unicode() >> 8)};
    return bytes;
}
}  // namespace

TEST(SettingsRead, UnicodeFileOfNotepadIsReadAsUtf16) {
    SettingsFolder folder;
    const QString text = QString::fromUtf8("[canshu]\r\nbiaoti = 记分牌 \r\nfenshu=12\r\nqita=\u00C5\r\n");
    folder.write(folder.ini(), "\xFF\xFE" + utf16le(text));
    EXPECT_EQ(core::ReadSetting("biaoti"), "\xBC\xC7\xB7\xD6\xC5\xC6");
    EXPECT_EQ(core::ReadSettingInt("fenshu"), 12);
    EXPECT_EQ(core::ReadSetting("qita"), "?") << "a character cp936 lacks";
    // A write turns the file into cp936, keeping every other line.
    core::WriteSetting("fenshu", "13");
    // The blanks around biaoti's value are dropped when reading but kept in the file, since only
    // the fenshu line is rebuilt. The conversion loses what cp936 lacks: the Å is now a '?' on
    // disk for good.
    EXPECT_EQ(folder.read(folder.ini()), "[canshu]\r\nbiaoti = \xBC\xC7\xB7\xD6\xC5\xC6 \r\nfenshu=13\r\nqita=?\r\n");
    EXPECT_EQ(core::ReadSetting("biaoti"), "\xBC\xC7\xB7\xD6\xC5\xC6");
}

TEST(SettingsRead, Utf8MarkStartsUtf8Text) {
    SettingsFolder folder;
    // Notepad's "UTF-8 with BOM": the mark is no part of the first line.
    folder.write(folder.ini(), "\xEF\xBB\xBF[canshu]\r\nfenshu=12\r\n");
    // If the mark stayed on the first line, that line would not begin with '[', the section would
    // not be found and the result would be "fenshu".
    EXPECT_EQ(core::ReadSetting("fenshu"), "12");
    folder.write(folder.ini(), "\xEF\xBB\xBF\r\n[canshu]\r\nfenshu=\xE8\xAE\xB0\r\n");
    EXPECT_EQ(core::ReadSetting("fenshu"), "\xBC\xC7") << "UTF-8 text comes back as cp936";
}

// A name is blank when it has no byte above 0x20, so control characters count as blank and 0x7F
// does not. The cp936 full-width space, A1 A1, is not blank either. Where char is signed, A1 is
// negative, so comparing plain chars with ' ' would get this case wrong.
TEST(SettingsBlankName, Rule) {
    const struct { const char* name; bool blank; } cases[] = {
        {"", true}, {"   ", true}, {"\t\r\x01 \x20", true}, {" a ", false},
        {"\xA1\xA1", false}, {" \xA1\xA1 ", false}, {"\x7F", false},
    };
    for (const auto& c : cases) EXPECT_EQ(core::IsBlankName(c.name), c.blank) << c.name;
}
