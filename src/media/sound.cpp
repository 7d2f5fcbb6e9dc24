#include "media/sound.h"

#include <QtGlobal>

#include <SDL.h>


#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <cstring>
#include <vector>

#include "core/ansi.h"
#include "core/readfile.h"
#include "media/soundsystem.h"

namespace media {
using core::fromAnsi;

namespace {

// Every sound is converted to this when loaded, so that playing it only queues bytes.
constexpr int kRate = 44100;
constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
constexpr int kChannels = 2;
constexpr int kDeviceFrames = 1024;  // about 23 ms a buffer

// A press sound is short; these only keep a wrong file from taking all memory.
constexpr qint64 kMaxFileBytes = 128LL * 1024 * 1024;
constexpr int kMaxDecodedBytes = 256 * 1024 * 1024;

// The system's sound library, which SDL loads, may print its own diagnostics on the terminal
// (ALSA: eight lines at every start when there is no sound card). They stay off unless
// SCOREBOARD_SOUND_DEBUG is set, which also turns on SDL's own audio log.
void quietSoundLibrary() {
    if (qEnvironmentVariableIsSet("SCOREBOARD_SOUND_DEBUG")) {
        SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_LOG_PRIORITY_VERBOSE);
        return;
    }
    QuietSystemSoundLibrary();
}

// The one device of the program, opened by PrepareSoundDevice or else on the first sound played.
class Device {
public:
    static Device& instance() {
        static Device device;
        return device;
    }

    // Zero when there is no device and never will be.
    SDL_AudioDeviceID id() {
        if (!tried_) {
            tried_ = true;
            open();
        }
        return id_;
    }

    // What the device plays: the sound playing, and one planned to start at a moment.
    struct Voice {
        std::shared_ptr<const std::vector<uint8_t>> samples;
        size_t at = 0;
    };
    void play(std::shared_ptr<const std::vector<uint8_t>> samples) {
        std::lock_guard lock(mixing_);
        playing_ = {std::move(samples), 0};
    }
    void plan(std::shared_ptr<const std::vector<uint8_t>> samples, std::chrono::steady_clock::time_point when) {
        std::lock_guard lock(mixing_);
        planned_ = {std::move(samples), 0};
        plannedAt_ = when;
    }
    void cancelPlanned() {
        std::lock_guard lock(mixing_);
        planned_ = {};
    }

    ~Device() {
        if (id_ != 0) SDL_CloseAudioDevice(id_);
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

private:
    void open() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetMainReady();
        quietSoundLibrary();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        initialised_ = true;
        SDL_AudioSpec wanted{};
        wanted.freq = kRate;
        wanted.format = kFormat;
        wanted.channels = kChannels;
        wanted.samples = kDeviceFrames;
        // Fed by our own callback, which starts a planned sound at its sample.
        wanted.callback = [](void* device, Uint8* out, int length) {
            static_cast<Device*>(device)->fill(out, size_t(length));
        };
        wanted.userdata = this;
        // No changes allowed: SDL converts to whatever the hardware takes.
        id_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (id_ != 0) SDL_PauseAudioDevice(id_, 0);
    }

    // Runs on the sound library's thread. The buffer asked for now is the next to be heard,
    // so a planned sound starts as many samples into it as its moment is ahead of now.
    void fill(Uint8* out, size_t length) {
        std::memset(out, 0, length);  // silence for signed 16-bit samples
        constexpr size_t kFrameBytes = size_t(kChannels) * 2;
        std::lock_guard lock(mixing_);
        size_t from = 0;
        if (planned_.samples) {
            const auto ahead = plannedAt_ - std::chrono::steady_clock::now();
            const int64_t frames = std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(ahead).count() * kRate / 1'000'000'000);
            if (uint64_t(frames) * kFrameBytes < length) {
                const size_t start = size_t(frames) * kFrameBytes;
                copyFrom(playing_, out, start);
                playing_ = std::move(planned_);
                planned_ = {};
                from = start;
            }
        }
        copyFrom(playing_, out + from, length - from);
    }
    static void copyFrom(Voice& voice, Uint8* out, size_t length) {
        if (!voice.samples) return;
        const size_t n = std::min(length, voice.samples->size() - voice.at);
        std::memcpy(out, voice.samples->data() + voice.at, n);
        voice.at += n;
        if (voice.at >= voice.samples->size()) voice = {};
    }

    bool tried_ = false;
    bool initialised_ = false;
    SDL_AudioDeviceID id_ = 0;
    std::mutex mixing_;
    Voice playing_, planned_;
    std::chrono::steady_clock::time_point plannedAt_;
};

// Through SDL_AudioCVT rather than SDL_AudioStream, whose flush drops the last buffer's
// worth of a resampled sound.
std::vector<uint8_t> toDeviceFormat(const SDL_AudioSpec& wav, const uint8_t* data, uint32_t size) {
    const uint32_t frame = uint32_t(SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
    if (frame == 0) return {};
    size -= size % frame;
    SDL_AudioCVT cvt;
    const int built =
        SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, kFormat, kChannels, kRate);
    if (built < 0 || size == 0) return {};
    if (uint64_t(size) * uint64_t(cvt.len_mult) > uint64_t(kMaxDecodedBytes)) return {};
    std::vector<uint8_t> out(size_t(size) * size_t(cvt.len_mult));
    std::memcpy(out.data(), data, size);
    if (built == 0) return out;  // already in the device's format
    cvt.len = int(size);
    cvt.buf = out.data();
    if (SDL_ConvertAudio(&cvt) != 0) return {};
    out.resize(size_t(cvt.len_cvt));
    return out;
}

std::vector<uint8_t> decodeWav(const QByteArray& file) {
    SDL_RWops* rw = SDL_RWFromConstMem(file.constData(), int(file.size()));
    if (!rw) return {};
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &wav, &buffer, &length)) return {};
    std::vector<uint8_t> samples = toDeviceFormat(wav, buffer, length);
    SDL_FreeWAV(buffer);
    return samples;
}

}  // namespace

struct Sound::Data {
    std::shared_ptr<const std::vector<uint8_t>> samples;  // in the device's format
};

Sound::Sound() = default;

Sound Sound::load(const QString& path) {
    Sound sound;
    try {
        if (path.isEmpty()) return sound;
        const core::FileBytes file = core::ReadWholeFile(path, kMaxFileBytes);
        if (!file.ok()) return sound;
        auto data = std::make_shared<Data>();
        auto samples = std::make_shared<std::vector<uint8_t>>(decodeWav(file.bytes));
        if (samples->empty()) return sound;
        data->samples = std::move(samples);
        sound.data_ = std::move(data);
    } catch (...) {
        // out of memory: silence
    }
    return sound;
}

bool Sound::isSilent() const { return !data_; }

bool PrepareSoundDevice() {
    try {
        return Device::instance().id() != 0;
    } catch (...) {
        return false;
    }
}

void EndSoundThread() { SDL_TLSCleanup(); }

void Sound::play() const {
    if (!data_) return;
    try {
        Device& device = Device::instance();
        if (device.id() == 0) return;
        device.play(data_->samples);
    } catch (...) {
    }
}

void Sound::playAfter(std::chrono::nanoseconds delay) const {
    if (!data_) return;
    try {
        Device& device = Device::instance();
        if (device.id() == 0) return;
        device.plan(data_->samples, std::chrono::steady_clock::now() + delay);
    } catch (...) {
    }
}

void CancelPlannedSound() {
    try {
        Device::instance().cancelPlanned();
    } catch (...) {
    }
}

}  // namespace media
