// The board's sounds, heard through SDL's disk driver: what the device plays is written to a
// file of this process, which the tests read back. The driver writes in real time, so every
// check waits for its bytes with a time limit.
//
// The tests run in the order written: the first one needs the device still closed.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../common/cpu_clock.h"
#include "board_common.h"
#include "sound_output.h"

using boardtest::Board;
using boardtest::click;
using wavfixture::pattern;
using namespace soundtest;

namespace {

bool allSilent(const std::string& out, size_t from) {
    return from >= out.size() || out.find_first_not_of('\0', from) == std::string::npos;
}

// One press and the CPU time its handler took on the GUI thread. A press that waited for its
// sound would show in the output instead: the second sound would start only where the first
// ended (ASecondPressCutsOffTheFirstSound).
double pressCpuMs(BoardWindow& form, int slot, int x) {
    const double start = cpuclock::threadMs();
    click(form, slot, x);
    return cpuclock::threadMs() - start;
}

int score(BoardWindow& form, int slot) { return core::StrToInt(form.scoreLabel(slot)->text()); }

constexpr int kLeft = 10, kRight = 180;  // on a tile 192 wide

// A press does no work for its sound (no file, no decoding, no opening of the device): each
// costs less than a 60 Hz frame of CPU time, and a typical one well under it.
constexpr double kFrameMs = 1000.0 / 60.0, kTypicalPressMs = 4.0;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

TEST(BoardSound, SoundsOffNeverOpenTheDeviceAndSoundsOnOpenItAtStartUp) {
    ASSERT_FALSE(deviceOpened()) << "this test must run first in its process";
    const char* offSwitches[] = {"0", "01", "是", "", " 1x", nullptr};
    for (const char* value : offSwitches) {
        const std::string what = value ? std::string("\"") + value + "\"" : "absent";
        Board board(soundSettings(value));
        writeSounds(board);
        auto form = std::make_unique<BoardWindow>();
        boardtest::showWhole(*form);
        click(*form, 2, kRight);
        click(*form, 2, kRight);
        click(*form, 5, kLeft);
        EXPECT_EQ(score(*form, 2), 52) << what;
        EXPECT_EQ(score(*form, 5), 49) << what;
        form.reset();  // waits for any thread it started
        EXPECT_FALSE(deviceOpened()) << what << " opened the device, so something could play";
    }

    Board board(soundSettings("1"));
    writeSounds(board);
    BoardWindow form;
    boardtest::showWhole(form);
    EXPECT_TRUE(guitest::waitFor(deviceOpened, 10000))
        << "start-up with sounds on opens the device once the board is drawn, before any press";
    // The sounds were read with the device opened: the press plays its sound without its file.
    board.folder.remove("yx/add.wav");
    board.folder.remove("yx/subtract.wav");
    const size_t start = quietOffset();
    EXPECT_LT(pressCpuMs(form, 6, kRight), kFrameMs) << "the first press with sounds on did the start-up's work";
    EXPECT_EQ(score(form, 6), 51);
    EXPECT_TRUE(guitest::waitFor([&] { return findFrom(played(), addSamples(), start) != std::string::npos; }, 10000))
        << "the first press read its sound's file";
}

TEST(BoardSound, RightHalfPlaysTheAddSoundLeftHalfTheSubtractSound) {
    Board board(soundSettings("1"));
    writeSounds(board);
    BoardWindow form;
    boardtest::showWhole(form);
    const struct {
        int slot, x, change;
        const std::string& sound;
        const std::string& other;
        const char* what;
    } presses[] = {
        {1, kRight, +1, addSamples(), subtractSamples(), "right half of slot 1"},
        {1, kLeft, -1, subtractSamples(), addSamples(), "left half of slot 1"},
        {8, kLeft, -1, subtractSamples(), addSamples(), "left half of slot 8"},
        {10, kRight, +1, addSamples(), subtractSamples(), "right half of slot 10"},
    };
    std::vector<double> times;
    for (const auto& p : presses) {
        const size_t start = quietOffset();
        const int before = score(form, p.slot);
        const double ms = pressCpuMs(form, p.slot, p.x);
        EXPECT_EQ(score(form, p.slot), before + p.change) << p.what;
        times.push_back(ms);
        EXPECT_LT(ms, kFrameMs) << p.what << ": the press did work for its sound";
        size_t at = std::string::npos;
        ASSERT_TRUE(guitest::waitFor([&] { return (at = findFrom(played(), p.sound, start)) != std::string::npos; }, 10000))
            << p.what << ": its sound never played";
        const std::string out = played();
        EXPECT_EQ(findFrom(out, p.other.substr(0, 4096), start), std::string::npos) << p.what << ": the other sound played";
        EXPECT_TRUE(allSilent(out.substr(0, at), start)) << p.what << ": something before the sound";
    }
    EXPECT_LT(median(times), kTypicalPressMs);
}

TEST(BoardSound, ASecondPressCutsOffTheFirstSound) {
    Board board(soundSettings("1"));
    const std::string longAdd = pattern(3 * 44100, 0x2B00);  // 3 s
    writeSounds(board, wav(longAdd));
    BoardWindow form;
    boardtest::showWhole(form);

    const size_t start = quietOffset();
    click(form, 3, kRight);
    const std::string opening = longAdd.substr(0, 8192);
    size_t firstAt = std::string::npos;
    ASSERT_TRUE(guitest::waitFor([&] { return (firstAt = findFrom(played(), opening, start)) != std::string::npos; }, 10000));
    const double ms = pressCpuMs(form, 3, kLeft);
    // Cutting a sound takes the device's lock, which its thread holds while it writes: that
    // wait costs no CPU time. A press that waited for the first sound shows below, in where the
    // second sound starts.
    EXPECT_LT(ms, kFrameMs) << "the second press did work for the first sound";
    size_t secondAt = std::string::npos;
    ASSERT_TRUE(guitest::waitFor(
        [&] { return (secondAt = findFrom(played(), subtractSamples(), firstAt)) != std::string::npos; }, 10000));
    EXPECT_EQ(score(form, 3), 50);

    const std::string out = played();
    const size_t cut = secondAt - firstAt;
    EXPECT_GE(cut, opening.size());
    EXPECT_LT(cut, longAdd.size() / 2) << "the first sound went on long after the second press";
    // Before the second sound: the first sound's start, without a gap, and nothing else.
    EXPECT_EQ(out.substr(firstAt, cut), longAdd.substr(0, cut));
    // After the second sound, a tenth of a second of silence: the first one does not resume.
    const size_t secondEnd = secondAt + subtractSamples().size();
    ASSERT_TRUE(guitest::waitFor([&] { return played().size() >= secondEnd + 44100 * 4 / 10; }, 10000));
    EXPECT_TRUE(allSilent(played(), secondEnd)) << "something played after the second sound";
    EXPECT_EQ(played().find(longAdd.substr(longAdd.size() - 4096), firstAt), std::string::npos)
        << "the first sound's end was played";
}

TEST(BoardSound, ASoundThatCannotBePlayedIsSilentAndTheScoreChangesAllTheSame) {
    const struct {
        const char* what;
        const char* addPath;  // nullptr: key absent, the path is the key's name
        bool writeFile;
        std::string bytes;
    } cases[] = {
        {"missing file", "yx/add.wav", false, ""},
        {"key absent", nullptr, false, ""},
        {"not a WAV", "yx/add.wav", true, "RIFF this is no sound"},
        {"empty file", "yx/add.wav", true, ""},
        {"folder", "yx", false, ""},
    };
    for (const auto& c : cases) {
        auto values = soundSettings("1");
        values["jiafenyinxiao"] = c.addPath;
        Board board(values);
        board.folder.writeBytes("yx/subtract.wav", wav(subtractSamples()));
        board.folder.remove("yx/add.wav");
        if (c.writeFile) board.folder.writeBytes("yx/add.wav", c.bytes);
        BoardWindow form;
        boardtest::showWhole(form);
        const size_t start = quietOffset();
        const double ms = pressCpuMs(form, 4, kRight);
        EXPECT_EQ(score(form, 4), 51) << c.what;
        EXPECT_LT(ms, kFrameMs) << c.what;
        // The device keeps writing silence; a sound, the other one or a default, would show.
        const size_t end = start + 44100 * 4 / 4;  // a quarter of a second
        ASSERT_TRUE(guitest::waitFor([&] { return played().size() >= end; }, 10000)) << c.what;
        EXPECT_TRUE(allSilent(played(), start)) << c.what << ": something was played";
        // The other sound of the same board still plays.
        click(form, 4, kLeft);
        EXPECT_EQ(score(form, 4), 50) << c.what;
        EXPECT_TRUE(guitest::waitFor([&] { return findFrom(played(), subtractSamples(), start) != std::string::npos; }, 10000))
            << c.what;
    }
}

// A key score sounds as a press on that half of the tile: the same sound, the same output.
TEST(BoardSound, ScoringKeysPlayTheSoundsOfTheirHalf) {
    Board board(soundSettings("1"));
    writeSounds(board);
    BoardWindow form;
    boardtest::showWhole(form);
    form.selection().select(9);
    const struct { Qt::Key key; Qt::KeyboardModifiers modifiers; int x; } keys[] = {
        {Qt::Key_Up, {}, kRight}, {Qt::Key_Minus, Qt::KeypadModifier, kLeft}, {Qt::Key_PageUp, {}, kRight},
        {Qt::Key_Down, {}, kLeft},
    };
    for (const auto& k : keys) {
        auto heard = [&](const std::function<void()>& act) {
            const size_t start = quietOffset();
            act();
            // What the device plays from the start of the sound up to the next silence.
            size_t from = std::string::npos;
            EXPECT_TRUE(guitest::waitFor([&] { return (from = played().find_first_not_of('\0', start)) != std::string::npos; }, 10000));
            const size_t end = quietOffset();
            return from == std::string::npos ? std::string() : played().substr(from, end - from);
        };
        const int before = score(form, 9);
        const std::string byMouse = heard([&] { click(form, 9, k.x); });
        const int afterMouse = score(form, 9);
        const std::string byKey = heard([&] {
            form.selection().select(9);
            QTest::keyClick(form.windowHandle(), k.key, k.modifiers);
        });
        EXPECT_EQ(score(form, 9) - afterMouse, afterMouse - before) << std::hex << k.key;
        EXPECT_FALSE(byKey.empty()) << std::hex << k.key;
        EXPECT_EQ(byKey, byMouse) << std::hex << k.key;
        EXPECT_NE(byKey.find(k.x == kRight ? addSamples() : subtractSamples()), std::string::npos) << std::hex << k.key;
    }
}

TEST(BoardSound, UndoAndRedoPlayNothing) {
    Board board(soundSettings("1"));
    writeSounds(board);
    BoardWindow form;
    boardtest::showWhole(form);
    const size_t before = quietOffset();
    click(form, 2, kRight);
    click(form, 3, kLeft);
    ASSERT_TRUE(guitest::waitFor([&] { return findFrom(played(), subtractSamples(), before) != std::string::npos; }, 10000));
    const size_t start = quietOffset();
    form.scoring().undo();
    form.scoring().undo();
    form.scoring().redo();
    EXPECT_EQ(score(form, 2), 51);
    EXPECT_EQ(score(form, 3), 50);
    // A quarter of a second of what the device plays after them: silence.
    const size_t end = start + 44100 * 4 / 4;
    ASSERT_TRUE(guitest::waitFor([&] { return played().size() >= end; }, 10000));
    EXPECT_TRUE(allSilent(played(), start)) << "undo or redo played a sound";
}

}  // namespace

// The sounds load once the board is drawn; a press that comes sooner loads them itself.
TEST(BoardSound, APressBeforeTheFirstFramePlaysItsSound) {
    Board board(soundSettings("1"));
    writeSounds(board);
    BoardWindow form;  // never shown, so never drawn
    const size_t start = quietOffset();
    click(form, 3, kRight);
    EXPECT_EQ(score(form, 3), 51);
    EXPECT_TRUE(guitest::waitFor([&] { return findFrom(played(), addSamples(), start) != std::string::npos; }, 10000))
        << "the press's sound never played";
}
