// The console's "−" and "+" play the board's sounds, heard through SDL's disk driver: what
// the device plays is written to a file of this process, read back with a time limit.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <string>

#include "../common/wav_fixture.h"
#include "board/console.h"
#include "board_common.h"

using boardtest::Board;
using wavfixture::pattern;

namespace {

// Set before anything can open the device.
const QString& outputFile() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath("played.raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", QFile::encodeName(file).constData(), 1);
        return file;
    }();
    return path;
}
[[maybe_unused]] const bool outputChosen = !outputFile().isEmpty();

std::string played() {
    QFile file(outputFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = file.readAll();
    return std::string(all.constData(), size_t(all.size()));
}

const std::string& addSamples() {
    static const std::string s = pattern(4410, 0x1A00);  // 0.1 s
    return s;
}
const std::string& subtractSamples() {
    static const std::string s = pattern(4410, 0x5C00);
    return s;
}

size_t findFrom(const std::string& haystack, const std::string& needle, size_t from) {
    return from > haystack.size() ? std::string::npos : haystack.find(needle, from);
}

// Waits until the device plays silence; returns where that silence began.
size_t quietOffset() {
    constexpr size_t kQuiet = 8192;
    size_t at = 0;
    const bool quiet = guitest::waitFor(
        [&] {
            const std::string out = played();
            const size_t last = out.find_last_not_of('\0');
            const size_t end = last == std::string::npos ? 0 : last + 1;
            if (out.size() < end + kQuiet) return false;
            at = end;
            return true;
        },
        10000);
    EXPECT_TRUE(quiet) << "the device never fell silent";
    return at;
}

TEST(ConsoleSound, StepButtonsPlayTheSoundsOfTheTilesPresses) {
    auto values = boardtest::workedSettings();
    values["kaiqiyinxiao"] = "1";
    values["jiafenyinxiao"] = "yx/add.wav";
    values["jianfenyinxiao"] = "yx/subtract.wav";
    values["chushifenzhi"] = "50";
    Board data(values);
    data.folder.writeBytes("yx/add.wav", wavfixture::wav(44100, 2, 16, addSamples()));
    data.folder.writeBytes("yx/subtract.wav", wavfixture::wav(44100, 2, 16, subtractSamples()));
    TForm1 board;
    boardtest::showWhole(board);
    board.openConsole();
    const OperatorConsole& console = *board.console();

    const int right = board.TeamTile(1)->width() - 10;
    const struct {
        const char* what;
        std::function<void()> press;
        int slot, change;
        const std::string& sound;
        const std::string& other;
    } presses[] = {
        {"tile, right half", [&] { boardtest::click(board, 2, right); }, 2, +1, addSamples(), subtractSamples()},
        {"console +", [&] { console.row(2).add->click(); }, 2, +1, addSamples(), subtractSamples()},
        {"tile, left half", [&] { boardtest::click(board, 7, 10); }, 7, -1, subtractSamples(), addSamples()},
        {"console −", [&] { console.row(7).subtract->click(); }, 7, -1, subtractSamples(), addSamples()},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.what);
        const size_t start = quietOffset();
        const int before = core::StrToInt(board.scores().text(p.slot));
        p.press();
        EXPECT_EQ(core::StrToInt(board.scores().text(p.slot)), before + p.change);
        size_t at = std::string::npos;
        ASSERT_TRUE(guitest::waitFor([&] { return (at = findFrom(played(), p.sound, start)) != std::string::npos; }, 10000))
            << "its sound never played";
        EXPECT_EQ(findFrom(played(), p.other.substr(0, 4096), start), std::string::npos) << "the other sound played";
    }
}

}  // namespace
