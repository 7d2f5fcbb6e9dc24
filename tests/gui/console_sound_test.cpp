// The console's "−" and "+" play the board's sounds, heard through SDL's disk driver: what
// the device plays is written to a file of this process, read back with a time limit.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <string>

#include "board/console.h"
#include "console_controls.h"
#include "board_common.h"
#include "sound_output.h"

using boardtest::Board;
using namespace soundtest;

namespace {

TEST(ConsoleSound, StepButtonsPlayTheSoundsOfTheTilesPresses) {
    Board data(soundSettings("1"));
    writeSounds(data);
    BoardWindow board;
    boardtest::showWhole(board);
    board.console().open();
    const OperatorConsole& console = *board.console().window();

    // Ten pixels in from the right edge lie in the half that adds; x = 10 in the left half
    // subtracts.
    const int right = board.tile(1)->width() - 10;
    const struct {
        const char* what;
        std::function<void()> press;
        int slot, change;
        const std::string& sound;
        const std::string& other;
    } presses[] = {
        {"tile, right half", [&] { boardtest::click(board, 2, right); }, 2, +1, addSamples(), subtractSamples()},
        {"console +", [&] { consoletest::row(console, 2).add->click(); }, 2, +1, addSamples(), subtractSamples()},
        {"tile, left half", [&] { boardtest::click(board, 7, 10); }, 7, -1, subtractSamples(), addSamples()},
        {"console −", [&] { consoletest::row(console, 7).subtract->click(); }, 7, -1, subtractSamples(), addSamples()},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.what);
        // Taken before the press, so that the sounds of the earlier cases are not found again.
        const size_t start = quietOffset();
        // Slots 2 and 7 are pressed twice, once on the tile and once in the console, so each case
        // is measured against the score just before it.
        const int before = core::StrToInt(board.scores().text(p.slot));
        p.press();
        EXPECT_EQ(core::StrToInt(board.scores().text(p.slot)), before + p.change);
        size_t at = std::string::npos;
        ASSERT_TRUE(guitest::waitFor([&] { return (at = findFrom(played(), p.sound, start)) != std::string::npos; }, 10000))
            << "its sound never played";
        // The first 4096 bytes of the other sound are enough to look for: it would be noticed even
        // if just its beginning had been played by now. This comes after the wait, when the right
        // sound is already in the output.
        EXPECT_EQ(findFrom(played(), p.other.substr(0, 4096), start), std::string::npos) << "the other sound played";
    }
}

}  // namespace
