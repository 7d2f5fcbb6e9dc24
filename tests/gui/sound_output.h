#pragma once
// The board's sounds heard through SDL's disk driver: what the device plays is written to a
// file of this process, read back by the tests. The driver writes in real time, so every check
// waits for its bytes with a time limit. Include it in one test file per process.
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <map>
#include <string>

#include "../common/wav_fixture.h"
#include "board_common.h"

namespace soundtest {

// Set before anything can open the device.
inline const QString& outputFile() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath("played.raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", QFile::encodeName(file).constData(), 1);
        return file;
    }();
    return path;
}
[[maybe_unused]] inline const bool outputChosen = !outputFile().isEmpty();

inline bool deviceOpened() { return QFile::exists(outputFile()); }

inline std::string played() {
    QFile file(outputFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = file.readAll();
    return std::string(all.constData(), size_t(all.size()));
}

// A WAV file of samples in the device's own format.
inline std::string wav(const std::string& samples) { return wavfixture::wav(44100, 2, 16, samples); }

inline const std::string& addSamples() {
    static const std::string s = wavfixture::pattern(4410, 0x1A00);  // 0.1 s
    return s;
}
inline const std::string& subtractSamples() {
    static const std::string s = wavfixture::pattern(4410, 0x5C00);
    return s;
}

// The worked board with step 1 and the given switch; the two sounds lie in yx/.
inline std::map<std::string, const char*> soundSettings(const char* soundSwitch) {
    auto values = boardtest::workedSettings();
    values["kaiqiyinxiao"] = soundSwitch;
    values["jiafenyinxiao"] = "yx/add.wav";
    values["jianfenyinxiao"] = "yx/subtract.wav";
    values["chushifenzhi"] = "50";
    return values;
}

inline void writeSounds(const boardtest::Board& board, const std::string& add = wav(addSamples()),
                        const std::string& subtract = wav(subtractSamples())) {
    board.folder.writeBytes("yx/add.wav", add);
    board.folder.writeBytes("yx/subtract.wav", subtract);
}

inline size_t findFrom(const std::string& haystack, const std::string& needle, size_t from) {
    return from > haystack.size() ? std::string::npos : haystack.find(needle, from);
}

// Waits until the device plays silence, and returns where that silence began: whatever
// sound comes later in the output starts after it.
inline size_t quietOffset() {
    constexpr size_t kQuiet = 8192;  // about 46 ms of silence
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

}  // namespace soundtest
