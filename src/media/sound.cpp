#include "media/sound.h"

#include <QtGlobal>

#include <SDL.h>


#include <cstdint>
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
        wanted.callback = nullptr;  // fed by SDL_QueueAudio
        // No changes allowed: SDL converts to whatever the hardware takes.
        id_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (id_ != 0) SDL_PauseAudioDevice(id_, 0);
    }

    bool tried_ = false;
    bool initialised_ = false;
    SDL_AudioDeviceID id_ = 0;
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
    std::vector<uint8_t> samples;  // in the device's format
};

Sound::Sound() = default;

Sound Sound::load(const std::string& ansiPath) {
    Sound sound;
    try {
        if (ansiPath.empty()) return sound;
        const core::FileBytes file = core::ReadWholeFile(fromAnsi(ansiPath), kMaxFileBytes);
        if (!file.ok()) return sound;
        auto data = std::make_shared<Data>();
        data->samples = decodeWav(file.bytes);
        if (!data->samples.empty()) sound.data_ = std::move(data);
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
        const SDL_AudioDeviceID device = Device::instance().id();
        if (device == 0) return;
        // Under the device's lock, so that no buffer of silence slips in between.
        SDL_LockAudioDevice(device);
        SDL_ClearQueuedAudio(device);
        SDL_QueueAudio(device, data_->samples.data(), Uint32(data_->samples.size()));
        SDL_UnlockAudioDevice(device);
    } catch (...) {
    }
}

}  // namespace media
