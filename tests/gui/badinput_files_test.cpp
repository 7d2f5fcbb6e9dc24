// Bad settings and team-name files on the real board and dialog: very large, binary, with NUL
// bytes, with cp936 sequences that decode to nothing, with over-long lines. The board starts,
// draws, exports the label bytes unchanged, and the dialog saves them back unchanged.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <cstdio>
#include <functional>

#include "../common/cpu_clock.h"
#include "badinput_common.h"
#include "widgets/aalabel.h"
#include "widgets/picturebox.h"
#include "core/inifile.h"
#include "core/settings.h"

namespace {

using namespace badinput;

std::string randomBytes(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = char((seed = seed * 1103515245u + 12345u) >> 23);
    return bytes;
}

// Shows the board, lets it draw and re-centre, and returns what it drew.
QImage shown(BoardWindow& form) {
    form.setWindowState(Qt::WindowNoState);
    form.resize(1400, 820);
    form.show();
    EXPECT_TRUE(guitest::waitFor([&] { return form.recentrePassCount() > 0 && !form.recentrePending(); }));
    return form.grab().toImage();
}

// ---- a very large settings file ------------------------------------------------------------

// Ten megabytes of lines that are no key of the section, before it or inside it.
std::string padding(size_t bytes, const char* prefix) {
    std::string text;
    text.reserve(bytes + 64);
    for (int i = 0; text.size() < bytes; ++i) text += std::string(prefix) + std::to_string(i) + "=" + std::string(60, 'x') + "\r\n";
    return text;
}

TEST(LargeSettingsFile, TheBoardAndTheDialogReadTheirKeysAndSaveItWhole) {
    const size_t tenMegabytes = 10u << 20;
    const struct {
        const char* what;
        std::string ini;
    } cases[] = {
        {"worked settings", workedIni()},
        {"10 MB of another section first", "[other]\r\n" + padding(tenMegabytes, "k") + workedIni()},
        {"10 MB of unknown keys after the section's keys", workedIni() + padding(tenMegabytes, "unknown")},
    };
    qint64 baseline = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f(c.ini);
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = cpuclock::processMs();
        auto form = std::make_unique<BoardWindow>();
        const double boardCpu = cpuclock::processMs() - cpuBefore;
        const qint64 board = clock.restart();
        EXPECT_EQ(form->titleLabel()->text(), A("知识竞赛"));
        EXPECT_EQ(form->scoring().step(), 1);
        EXPECT_EQ(form->tile(6)->geometry(), QRect(64, 391, 192, 262));
        EXPECT_EQ(form->nameLabel(1)->fontSize(), 30);
        EXPECT_EQ(form->scoreLabel(10)->fontColor(), 3937500);
        form.reset();

        Saving saving;
        clock.restart();
        const QStringList boxes = saving.save();
        const qint64 save = clock.elapsed();
        EXPECT_EQ(boxes, QStringList{kSaved});
        EXPECT_EQ(saving.started, 1);
        // Every key was written back unchanged and every other byte kept.
        EXPECT_EQ(f.folder.readBytes("opt/opt.ini"), c.ini);
        EXPECT_EQ(QDir(f.folder.file("opt")).entryList(QDir::Files | QDir::Hidden).size(), 2);
        if (baseline == 0) baseline = std::max<qint64>(board, 1);
        std::printf("%-48s board start-up %6lld ms (%.0fx), dialog load and save %6lld ms\n", c.what,
                    board, double(board) / double(baseline), save);
        // The file is read once, not once per key (which took seconds of CPU time for 10 MB).
        EXPECT_LT(boardCpu, 3000);
    }
}

// ---- binary garbage and NUL bytes in the settings file -------------------------------------

TEST(GarbageSettings, TheBoardStartsAndKeysAreFoundByTheirLines) {
    const std::string nul(1, '\0');
    std::string nulKey = workedIni();
    nulKey.insert(nulKey.find("Pic_height"), nul);
    std::string nulValue = workedIni();
    nulValue.insert(nulValue.find("=", nulValue.find("jiajianfenzhi")) + 2, nul);
    std::string nulLines;
    {
        const std::string ini = workedIni();
        for (size_t at = 0, end; (end = ini.find("\r\n", at)) != std::string::npos; at = end + 2) {
            std::string junk = randomBytes(7, uint32_t(at));
            for (char& c : junk)
                if (c == '\r' || c == '\n' || c == '[') c = '\0';
            nulLines += ini.substr(at, end + 2 - at) + nul + junk + "\r\n";
        }
    }
    std::string garbageFirst = randomBytes(65536, 7);
    for (char& c : garbageFirst)
        if (c == '[' || c == '\r' || c == '\n') c = ' ';  // one long line that is no header
    const struct {
        const char* what;
        std::string ini;
        int32_t step;         // scoreStep_: 1 when group E began, 0 when it could not
        std::string title;    // the title when group E got that far
        bool gridConfigured;  // group E reached the tiles
        bool dialogLoadsAll;  // the dialog's loading ran to its end (else it ends at Pic_height)
    } cases[] = {
        {"64 KB of random bytes", randomBytes(65536, 1), 0, "", false, false},
        {"random bytes with NUL, CR and LF everywhere", randomBytes(65536, 2) + '\0' + randomBytes(4096, 3), 0, "", false, false},
        // A NUL is an ordinary byte: a line with one in its key names another key...
        {"NUL before a key's name", nulKey, 1, A("知识竞赛"), false, false},
        // ... or keeps it in its value, which is then no number,
        {"NUL inside a number", nulValue, 0, "", false, true},
        // and lines of garbage between keys hide none of them.
        {"lines of NUL and garbage between every key", nulLines, 1, A("知识竞赛"), true, true},
        {"one long garbage line before the section", garbageFirst + "\r\n" + workedIni(), 1, A("知识竞赛"), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f(c.ini);
        {
            Boxes boxes;
            BoardWindow form;
            EXPECT_EQ(form.scoring().step(), c.step);
            EXPECT_EQ(form.titleLabel()->text(), c.title);
            EXPECT_EQ(form.tile(6)->geometry() == QRect(64, 391, 192, 262), c.gridConfigured);
            shown(form);
            EXPECT_EQ(boxes.texts(), QStringList());
        }
        // The dialog loads the same file and saves it without losing a byte of other lines.
        const std::string before = f.folder.readBytes("opt/opt.ini");
        Saving saving;
        const QStringList saved = saving.save();
        ASSERT_FALSE(saved.isEmpty());
        EXPECT_EQ(saved.last(), kSaved);
        const std::string after = f.folder.readBytes("opt/opt.ini");
        // A key is written where the dialog loaded it (the two pictures come before any number);
        // every other key keeps what the file held, and an absent one stays absent.
        for (const auto& [key, value] : workedSettings()) {
            const bool picture = key == "beijing_pic" || key == "cansaiduibeijing_pic";
            const auto old = core::IniLookup(before, core::kSection, key);
            EXPECT_EQ(core::IniLookup(after, core::kSection, key).has_value(), c.dialogLoadsAll || picture || old) << key;
            if (!c.dialogLoadsAll && !picture) { EXPECT_EQ(core::IniLookup(after, core::kSection, key), old) << key; }
        }
        if (c.gridConfigured) {
            EXPECT_EQ(after, before);
        } else if (c.step == 0 && c.title.empty() && c.ini.find("[canshu]") == std::string::npos) {
            EXPECT_EQ(after.substr(0, before.size()), before);  // the section was added after the bytes
        }
    }
    // What the save made of the two NUL lines: the line whose key begins with a NUL is kept as
    // it was, and the number's trailing NUL is trimmed away like a blank.
    {
        Folder f(nulKey);
        Saving().save();
        EXPECT_NE(f.folder.readBytes("opt/opt.ini").find(nul + "Pic_height=262\r\n"), std::string::npos);
    }
    {
        Folder f(nulValue);
        Saving().save();
        EXPECT_EQ(core::ReadSetting("jiajianfenzhi"), "1");
    }
}

// ---- team names: garbage, NUL bytes, cp936 that decodes to nothing, a very long line --------

struct NameCase {
    const char* what;
    std::string line;
    bool shown;            // the slot is shown
    std::string label;     // what the name label holds
    bool replacement;      // the label draws a replacement character
};

std::vector<NameCase> nameCases() {
    return {
        {"NUL inside a name", std::string("A\0B", 3), true, std::string("A\0B", 3), false},
        {"NUL bytes only", std::string(3, '\0'), false, std::string(3, '\0'), false},
        {"a lone lead byte at the end", "AB\x81", true, "AB\x81", true},
        {"a lead byte before a blank", "\x81 C", true, "\x81 C", true},
        // Code page 936 maps a lone FF to a private-use character: no replacement.
        {"FF bytes", "\xFF\xFF" + A("队"), true, "\xFF\xFF" + A("队"), false},
        {"a lead byte before a four-byte form", "\x81\x30\x81" + A("赛"), true, "\x81\x30\x81" + A("赛"), true},
        {"a name of 5000 bytes", std::string(5000, 'W'), true, std::string(4096, 'W'), false},
        {"5000 bytes of Chinese", [] {
             std::string s;
             while (s.size() < 5000) s += A("长");
             return s;
         }(), true, [] {
             std::string s;
             while (s.size() < 4096) s += A("长");
             return s;
         }(), false},
    };
}

TEST(BadTeamNames, TheBoardShowsThemAndTheExportKeepsTheirBytes) {
    for (const NameCase& c : nameCases()) {
        SCOPED_TRACE(c.what);
        Folder f(workedIni(), namesOf({A("星火队"), c.line, "C", "D", "E", "F", "G", "H", "I", "J"}));
        Desktop desktop;
        Boxes boxes;
        const double cpuBefore = cpuclock::processMs();
        BoardWindow form;
        const QImage image = shown(form);
        EXPECT_LT(cpuclock::processMs() - cpuBefore, 10000);
        EXPECT_FALSE(image.isNull());
        EXPECT_EQ(form.nameLabel(2)->text(), c.label);
        EXPECT_EQ(form.tile(2)->isVisible(), c.shown);
        EXPECT_EQ(core::fromAnsi(c.label).contains(QChar::ReplacementCharacter), c.replacement);
        if (c.shown) { EXPECT_GT(form.nameLabel(2)->width(), 0); }

        form.menu().exportScores();
        EXPECT_EQ(boxes.texts(), QStringList{kExported});
        const std::string record = desktop.record();
        const std::string second = c.label + scoreWord() + "0\r\n";
        EXPECT_EQ(record.substr(record.find("\r\n") + 2, second.size()), second);
    }
}

TEST(BadTeamNames, RandomBytesStartTheBoard) {
    for (uint32_t seed : {11u, 12u, 13u}) {
        Folder f(workedIni(), randomBytes(256 << 10, seed));
        Boxes boxes;
        BoardWindow form;
        shown(form);
        for (int slot = 1; slot <= 10; ++slot)
            EXPECT_LE(form.nameLabel(slot)->text().size(), 4096u) << seed;
        EXPECT_EQ(boxes.texts(), QStringList());
    }
}

// The dialog shows the same names and, untouched, saves their bytes back unchanged.
TEST(BadTeamNames, TheDialogSavesThemBackUnchanged) {
    for (const NameCase& c : nameCases()) {
        SCOPED_TRACE(c.what);
        Folder f(workedIni(), namesOf({A("星火队"), c.line, "C", "D", "E", "F", "G", "H", "I", "J"}));
        Saving saving;
        EXPECT_EQ(saving.save(), QStringList{kSaved});
        EXPECT_EQ(core::LoadTeamNames()[1], c.label);
    }
}

// ---- the title with cp936 that decodes to nothing ------------------------------------------

TEST(BadTitle, IsDrawnWithAReplacementCharacterAndSavedUnchanged) {
    for (const std::string& title : {A("知识") + "\x81", std::string("\x81\x30\x81") + A("赛"), std::string("\x81 \x81")}) {
        auto values = workedSettings();
        for (auto& [key, value] : values)
            if (key == "zhubiaoti_caption") value = title;
        Folder f(iniOf(values));
        BoardWindow form;
        shown(form);
        EXPECT_EQ(form.titleLabel()->text(), title);
        EXPECT_GT(form.titleLabel()->width(), 0);
        EXPECT_TRUE(core::fromAnsi(title).contains(QChar::ReplacementCharacter));
        Saving saving;
        EXPECT_EQ(saving.save(), QStringList{kSaved});
        EXPECT_EQ(core::ReadSetting("zhubiaoti_caption"), title);
    }
}

}  // namespace
