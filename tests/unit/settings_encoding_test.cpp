// The settings and team-name files in each encoding Notepad saves them in.
#include <gtest/gtest.h>

#include <QString>
#include <QStringEncoder>

#include "core/ansi.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "settings_fixture.h"

namespace {

// Each enumerator is a distinct byte form of the same text. Utf8 and Utf8WithMark differ only in
// the three leading mark bytes, so the first has to be recognised from its content alone.
enum class Saved { Ansi, Utf8, Utf8WithMark, Utf16LE, Utf16BE };

struct Encoding {
    Saved saved;
    const char* name;
};

// Notepad's choices: ANSI (cp936 on a Chinese Windows), UTF-8, UTF-8 with BOM, "Unicode"
// (UTF-16LE) and "Unicode big endian".
constexpr Encoding kNotepadEncodings[] = {
    {Saved::Ansi, "ANSI"}, {Saved::Utf8, "UTF-8"}, {Saved::Utf8WithMark, "UTF-8 with BOM"},
    {Saved::Utf16LE, "UTF-16LE"}, {Saved::Utf16BE, "UTF-16BE"},
};

// Returns the exact bytes a file would hold after `text` was saved in the chosen form. The ANSI
// form goes through core::toAnsi, the other four through a Qt encoder with the mark put in front.
std::string encoded(const QString& text, Saved saved) {
    auto with = [&](QStringConverter::Encoding encoding, std::string mark) {
        // Without the WriteBom flag the encoder emits no byte order mark, so the mark has to come
        // from the `mark` argument.
        QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
        const QByteArray bytes = encoder(text);
        // The size is passed because UTF-16 of ASCII holds zero bytes: '[' becomes 5B 00 in little
        // endian, and a string built from the pointer alone would end there.
        return mark + std::string(bytes.constData(), size_t(bytes.size()));
    };
    switch (saved) {
    case Saved::Ansi: return core::toAnsi(text);
    case Saved::Utf8: return with(QStringConverter::Utf8, "");
    case Saved::Utf8WithMark: return with(QStringConverter::Utf8, "\xEF\xBB\xBF");
    case Saved::Utf16LE: return with(QStringConverter::Utf16LE, "\xFF\xFE");
    case Saved::Utf16BE: return with(QStringConverter::Utf16BE, "\xFE\xFF");
    }
    // Reached only for a value outside the enumerators, since each of them returns inside the
    // switch.
    return {};
}

// Expected values are written as UTF-8 literals but compared as cp936, because the settings calls
// return cp936 whatever encoding the file was in.
std::string ansi(const char* utf8) { return core::toAnsi(QString::fromUtf8(utf8)); }

const QString kSettings = QString::fromUtf8(
    "[canshu]\r\nzhubiaoti_caption=期末竞赛\r\nbeijing_pic=pic/校园背景图.jpg\r\nPic_height=262\r\n");
// Three names only: the test that reads them back expects the fourth entry to be empty.
const QString kNames = QString::fromUtf8("星火队\r\n雄鹰队\r\nTeam 3\r\n");

}  // namespace

TEST(SettingsEncoding, EachOfNotepadsEncodingsReadsTheSame) {
    for (const Encoding& e : kNotepadEncodings) {
        // A new folder for each encoding, so no file from the previous round can satisfy the
        // checks.
        SettingsFolder folder;
        folder.write(folder.ini(), encoded(kSettings, e.saved));
        folder.write(folder.names(), encoded(kNames, e.saved));
        EXPECT_EQ(core::ReadSetting("zhubiaoti_caption"), ansi("期末竞赛")) << e.name;
        EXPECT_EQ(core::ReadSetting("beijing_pic"), ansi("pic/校园背景图.jpg")) << e.name;
        EXPECT_EQ(core::ReadSettingInt("Pic_height"), 262) << e.name;
        const core::TeamNames names = core::LoadTeamNames();
        EXPECT_EQ(names[0], ansi("星火队")) << e.name;
        EXPECT_EQ(names[1], ansi("雄鹰队")) << e.name;
        EXPECT_EQ(names[2], "Team 3") << e.name;
        // The line break after "Team 3" does not start a fourth name; entries beyond the end of
        // the file stay empty.
        EXPECT_EQ(names[3], "") << e.name;
    }
}

TEST(SettingsEncoding, SaveWritesCp936KeepingEveryOtherLine) {
    for (const Encoding& e : kNotepadEncodings) {
        SettingsFolder folder;
        folder.write(folder.ini(), encoded(kSettings, e.saved));
        core::WriteSetting("Pic_height", "300");
        // Comparing the whole file shows that the untouched lines were converted to cp936 too, and
        // that no byte order mark is left in front of the section header.
        EXPECT_EQ(folder.read(folder.ini()),
                  ansi("[canshu]\r\nzhubiaoti_caption=期末竞赛\r\nbeijing_pic=pic/校园背景图.jpg\r\nPic_height=300\r\n"))
            << e.name;
        folder.write(folder.names(), encoded(kNames, e.saved));
        core::SaveTeamNames(core::LoadTeamNames());
        // Saving writes a line for every entry, empty ones included, so the unused fourth name
        // adds the second line break in a row. More empty lines may follow, hence only the start
        // is compared.
        EXPECT_TRUE(folder.read(folder.names()).starts_with(ansi("星火队\r\n雄鹰队\r\nTeam 3\r\n\r\n"))) << e.name;
    }
}

// Bytes that do not qualify as UTF-8 must come back unchanged from both files. The last case is
// the subtle one: "知识" is D6 AA CA B6 in cp936, which is also well-formed UTF-8 for U+05AA and
// U+02B6. Since cp936 has neither character, the bytes are still taken as cp936.
TEST(SettingsEncoding, Cp936ThatIsNotUtf8AndAsciiReadAsBefore) {
    const struct {
        std::string value;
        const char* why;
    } cases[] = {
        {ansi("期末竞赛"), "cp936 Chinese"},
        {"Quiz 2027", "ASCII"},
        // UTF-8 of one character followed by a cp936 character that is not UTF-8.
        {"\xE8\xAE\xB0\xB6\xD3", "UTF-8 with a cp936 character after it"},
        {"\xE8\xAE", "a UTF-8 sequence cut short"},
        {"\xED\xA0\x80", "a surrogate in UTF-8 form"},
        {"\xC0\xAF", "an overlong form"},
        {ansi("知识"), "cp936 that is also UTF-8 of characters cp936 lacks"},
    };
    for (const auto& c : cases) {
        SettingsFolder folder;
        folder.write(folder.ini(), "[canshu]\r\nzhubiaoti_caption=" + c.value + "\r\n");
        // The value is on the second line, so it is read back as entry 1.
        folder.write(folder.names(), "Team 1\r\n" + c.value + "\r\n");
        EXPECT_EQ(core::ReadSetting("zhubiaoti_caption"), c.value) << c.why;
        EXPECT_EQ(core::LoadTeamNames()[1], c.value) << c.why;
    }
}

TEST(SettingsEncoding, Utf8IsDecidedOnTheWholeFile) {
    // The section in the first block, the rest of the file far beyond it.
    const std::string head = "[canshu]\r\nzhubiaoti_caption=\xE6\x9C\x9F\xE6\x9C\xAB\r\n[other]\r\n";
    const std::string padding(200 * 1024, 'x');
    SettingsFolder folder;
    folder.write(folder.ini(), head + padding + "\r\n");
    // Everything here is valid UTF-8, so the six value bytes are converted to the four cp936 bytes
    // of the same two characters.
    EXPECT_EQ(core::ReadSetting("zhubiaoti_caption"), ansi("期末"));
    // A cp936 character far after the section: the file is not UTF-8, so it is cp936 throughout.
    folder.write(folder.ini(), head + padding + "\r\n" + ansi("队") + "\r\n");
    // The value bytes are the same as before, yet they now come back unconverted. A decision made
    // on the first block, or at the end of the section, would still give the converted text.
    EXPECT_EQ(core::ReadSetting("zhubiaoti_caption"), "\xE6\x9C\x9F\xE6\x9C\xAB");
}

TEST(TextEncoding, Detected) {
    // Unmarked bytes count as UTF-8 only if they are well formed and hold a non-ASCII character
    // that cp936 has: an emoji alone gives Ansi, 队 with an emoji gives Utf8. Pure ASCII reads the
    // same either way and is reported as Ansi. The UTF-16LE literal is split because "\xFEa" would
    // take the 'a' as another hex digit.
    const struct {
        std::string bytes;
        core::TextEncoding encoding;
    } cases[] = {
        {"", core::TextEncoding::Ansi},
        {"plain", core::TextEncoding::Ansi},
        {"\xEF\xBB\xBF", core::TextEncoding::Utf8WithMark},
        {"\xFF\xFE" "a\0", core::TextEncoding::Utf16LE},
        {"\xFE\xFF\0a", core::TextEncoding::Utf16BE},
        {"\xE8\xAE\xB0", core::TextEncoding::Utf8},
        {"\xE2\x80\x9C\xE2\x80\x9D", core::TextEncoding::Utf8},  // “”
        {"\xF0\x9F\x98\x80", core::TextEncoding::Ansi},  // an emoji alone: cp936 has none
        {"\xE9\x98\x9F\xF0\x9F\x98\x80", core::TextEncoding::Utf8},  // 队 and an emoji
        {"\xF4\x90\x80\x80", core::TextEncoding::Ansi},  // beyond U+10FFFF
        {"\xBC\xC7\xB7\xD6", core::TextEncoding::Ansi},
    };
    for (const auto& c : cases) EXPECT_EQ(core::DetectTextEncoding(c.bytes), c.encoding) << c.bytes;
}
