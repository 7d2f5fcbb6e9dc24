// Runs with SDL's disk driver: what the device plays is written to a file, which the tests
// read back. Each process sets its own file before the device opens.
#include "media/sound.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "core/ansi.h"
#include "../common/cpu_clock.h"
#include "../common/wav_fixture.h"

namespace {

using media::Sound;
using wavfixture::pattern;
using wavfixture::wav;

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

#ifdef _WIN32
// SDL's disk driver on Windows keeps its file unshared while the device is open, so nothing
// can read it then: there the device writes into a pipe of this process instead, whose bytes a
// thread keeps as they come.
class PipeCapture {
public:
    PipeCapture()
        : name_(QStringLiteral("\\\\.\\pipe\\scoreboard-sound-%1").arg(GetCurrentProcessId())) {
        pipe_ = CreateNamedPipeW(reinterpret_cast<const wchar_t*>(name_.utf16()), PIPE_ACCESS_INBOUND,
                                 PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 1 << 20, 0, nullptr);
        if (pipe_ != INVALID_HANDLE_VALUE) std::thread([this] { keep(); }).detach();
    }
    const QString& name() const { return name_; }
    std::string bytes() const {
        std::lock_guard lock(mutex_);
        return bytes_;
    }
    size_t size() const {
        std::lock_guard lock(mutex_);
        return bytes_.size();
    }

private:
    void keep() {
        if (!ConnectNamedPipe(pipe_, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) return;
        char buffer[1 << 16];
        DWORD got = 0;
        while (ReadFile(pipe_, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            std::lock_guard lock(mutex_);
            bytes_.append(buffer, got);
        }
    }
    QString name_;
    HANDLE pipe_ = INVALID_HANDLE_VALUE;
    mutable std::mutex mutex_;
    std::string bytes_;
};

// Kept for the whole process: the device writes to it until the process ends.
PipeCapture& capture() {
    static PipeCapture* pipe = new PipeCapture;
    return *pipe;
}

// Must come before the first sound played in this process.
void outputFile() {
    static const bool set = [] {
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", capture().name().toUtf8());
        return true;
    }();
    (void)set;
}

std::string played() { return capture().bytes(); }
size_t playedSize() { return capture().size(); }
#else
// Must come before the first sound played in this process.
QString outputFile() {
    static const QString path = [] {
        const QString file = folder().filePath("played.raw");
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(file));
        return file;
    }();
    return path;
}

std::string played() {
    QFile file(outputFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

size_t playedSize() { return size_t(std::max<qint64>(0, QFileInfo(outputFile()).size())); }
#endif

QString writeWav(const QString& name, const std::string& bytes) {
    QFile file(folder().filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qint64(bytes.size()));
    return file.fileName();
}

bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QThread::msleep(5);
    }
    return true;
}

constexpr size_t kBytesPerTenthSecond = 44100 * 4 / 10;  // 16-bit stereo at 44.1 kHz

// Waits until the device has written `bytes` more of output, silence or not.
bool playedOnFor(size_t bytes) {
    const size_t end = playedSize() + bytes;
    return waitFor([&] { return playedSize() >= end; });
}

size_t findAfter(const std::string& haystack, const std::string& needle, size_t from) {
    return from > haystack.size() ? std::string::npos : haystack.find(needle, from);
}

TEST(Sound, AddAndSubtractSoundsArePlayed) {
    outputFile();
    // Half a second each. A play that waited for its sound shows in NewSoundCutsOffTheOldOne,
    // where the second sound would start only at the first one's end; here each play costs
    // little CPU time, the first with the opening of the device.
    const std::string add = pattern(22050, 0x1111), subtract = pattern(22050, 0x3131);
    const Sound addSound = Sound::load(writeWav("add.wav", wav(44100, 2, 16, add)));
    const Sound subtractSound = Sound::load(writeWav("subtract.wav", wav(44100, 2, 16, subtract)));
    ASSERT_FALSE(addSound.isSilent());
    ASSERT_FALSE(subtractSound.isSilent());

    const size_t start = played().size();
    double cpu = cpuclock::threadMs();
    addSound.play();
    EXPECT_LT(cpuclock::threadMs() - cpu, 1000);  // opens the device
    size_t at = std::string::npos;
    ASSERT_TRUE(waitFor([&] { return (at = findAfter(played(), add, start)) != std::string::npos; }));

    cpu = cpuclock::threadMs();
    subtractSound.play();
    EXPECT_LT(cpuclock::threadMs() - cpu, 250);
    ASSERT_TRUE(waitFor([&] { return findAfter(played(), subtract, at + add.size()) != std::string::npos; }));
}

TEST(Sound, NewSoundCutsOffTheOldOne) {
    outputFile();
    const std::string longSound = pattern(3 * 44100, 0x1515), shortSound = pattern(2205, 0x4343);
    const Sound first = Sound::load(writeWav("long.wav", wav(44100, 2, 16, longSound)));
    const Sound second = Sound::load(writeWav("short.wav", wav(44100, 2, 16, shortSound)));

    const size_t start = played().size();
    first.play();
    const std::string opening = longSound.substr(0, 8192);
    size_t firstAt = std::string::npos;
    ASSERT_TRUE(waitFor([&] { return (firstAt = findAfter(played(), opening, start)) != std::string::npos; }));
    second.play();
    size_t secondAt = std::string::npos;
    ASSERT_TRUE(waitFor([&] { return (secondAt = findAfter(played(), shortSound, firstAt)) != std::string::npos; }));

    const std::string out = played();
    const size_t cut = secondAt - firstAt;
    EXPECT_GT(cut, opening.size() - 1);
    EXPECT_LT(cut, longSound.size() / 2);
    // What came before the second sound is the first one's opening, without a gap.
    EXPECT_EQ(out.substr(firstAt, cut), longSound.substr(0, cut));
    // The first sound's end never played.
    EXPECT_EQ(out.find(longSound.substr(longSound.size() - 4096), firstAt), std::string::npos);
}

TEST(Sound, OtherFormatsAreConvertedWhenLoaded) {
    outputFile();
    // 0.2 s of mono 8-bit at 22050 Hz, a steady level of +64 (unsigned 192).
    const Sound sound = Sound::load(writeWav("mono8.wav", wav(22050, 1, 8, std::string(4410, char(192)))));
    ASSERT_FALSE(sound.isSilent());
    const size_t start = played().size();
    sound.play();
    auto steadyFrames = [&] {
        const std::string out = played();
        int count = 0;
        for (size_t i = start; i + 4 <= out.size(); i += 2) {
            const int16_t left = int16_t(uint8_t(out[i]) | (uint8_t(out[i + 1]) << 8));
            if (std::abs(left - 16384) < 300) ++count;
        }
        return count / 2;  // both channels of each frame
    };
    // 8820 frames at the device's rate; the resampler may round the edges a little.
    ASSERT_TRUE(waitFor([&] { return steadyFrames() >= 8600; }));
    ASSERT_TRUE(playedOnFor(kBytesPerTenthSecond));
    EXPECT_LE(steadyFrames(), 8900);
}

TEST(Sound, MissingOrBadFilesAreSilent) {
    outputFile();
    const std::string good = wav(44100, 2, 16, pattern(100, 0x2727));
    QDir(folder().path()).mkdir("folder.wav");
    const struct {
        const char* what;
        QString path;
    } cases[] = {
        {"missing", folder().filePath("missing.wav")},
        {"empty path", QString()},
        {"folder", folder().filePath("folder.wav")},
        {"empty file", writeWav("empty.wav", "")},
        {"text", writeWav("text.wav", "this is not a sound")},
        {"header cut", writeWav("cut.wav", good.substr(0, 30))},
        {"no samples", writeWav("nosamples.wav", wav(44100, 2, 16, ""))},
        {"bad format", writeWav("badformat.wav", wav(44100, 0, 16, pattern(100, 0x2727)))},
    };
    // The device is open and playing silence, so a default sound would show.
    const std::string opener = pattern(2000, 0x5151);
    Sound::load(writeWav("opener.wav", wav(44100, 2, 16, opener))).play();
    size_t openerAt = std::string::npos;
    ASSERT_TRUE(waitFor([&] { return (openerAt = played().find(opener)) != std::string::npos; }));
    const size_t start = openerAt + opener.size();
    for (const auto& c : cases) {
        const Sound sound = Sound::load(c.path);
        EXPECT_TRUE(sound.isSilent()) << c.what;
        sound.play();
    }
    Sound().play();
    EXPECT_TRUE(Sound().isSilent());
    ASSERT_TRUE(playedOnFor(3 * kBytesPerTenthSecond));
    const std::string out = played();
    EXPECT_EQ(out.find_first_not_of('\0', start), std::string::npos) << "something was played";
}

TEST(Sound, PlayingKeepsTheDeviceWriting) {
    outputFile();
    const Sound sound = Sound::load(writeWav(QStringLiteral("play.wav"), wav(44100, 2, 16, pattern(4410, 0x2525))));
    ASSERT_FALSE(sound.isSilent());
    sound.play();
    EXPECT_TRUE(playedOnFor(3 * kBytesPerTenthSecond)) << "the device wrote nothing";
}

TEST(Sound, ChineseFileName) {
    outputFile();
    const QString path = writeWav(QStringLiteral("加分.wav"), wav(44100, 2, 16, pattern(100, 0x2727)));
    EXPECT_FALSE(Sound::load(path).isSilent());
}

}  // namespace

#ifndef _WIN32  // ALSA, and fork
// What opening the device prints on stderr, in a child process, with the ALSA driver on a
// machine that may have no sound card, with or without the debug variable.
static std::string diagnosticsOfOpening(bool debug) {
    char path[] = "/tmp/sound-stderr-XXXXXX";
    const int out = mkstemp(path);
    if (out < 0) return "mkstemp failed";
    const pid_t child = fork();
    if (child == 0) {
        dup2(out, STDERR_FILENO);
        setenv("SDL_AUDIODRIVER", "alsa", 1);
        if (debug) setenv("SCOREBOARD_SOUND_DEBUG", "1", 1);
        else unsetenv("SCOREBOARD_SOUND_DEBUG");
        media::PrepareSoundDevice();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    QFile file(QString::fromLocal8Bit(path));
    std::string text = file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "unreadable";
    close(out);
    unlink(path);
    return text;
}

TEST(Sound, TheSoundLibrarySaysNothingUnlessAsked) {
    const std::string quiet = diagnosticsOfOpening(false);
    EXPECT_EQ(quiet.find("ALSA lib"), std::string::npos) << quiet;
    const std::string asked = diagnosticsOfOpening(true);
    if (asked.find("ALSA lib") == std::string::npos)
        GTEST_SKIP() << "this machine's sound library has nothing to say (it has a sound card)";
}
#endif
