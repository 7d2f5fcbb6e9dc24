#pragma once
// WAV files made up for sound tests, and the samples they hold.
#include <cstdint>
#include <string>

namespace wavfixture {

inline void putLE(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

// A PCM WAV file around `samples`.
inline std::string wav(int rate, int channels, int bits, const std::string& samples) {
    std::string out = "RIFF";
    putLE(out, uint32_t(36 + samples.size()), 4);
    out += "WAVEfmt ";
    putLE(out, 16, 4);
    putLE(out, 1, 2);  // PCM
    putLE(out, uint32_t(channels), 2);
    putLE(out, uint32_t(rate), 4);
    putLE(out, uint32_t(rate * channels * bits / 8), 4);
    putLE(out, uint32_t(channels * bits / 8), 2);
    putLE(out, uint32_t(bits), 2);
    out += "data";
    putLE(out, uint32_t(samples.size()), 4);
    return out + samples;
}

// Stereo 16-bit frames, the sound device's own format at 44100 Hz, so that they reach its
// output as they are: the frames count up, so that no stretch repeats, and the right channel's
// high byte (`mark`'s) tells the sounds apart. No byte is zero, so the frames stand out from the
// silence around them.
inline std::string pattern(int frames, uint16_t mark) {
    std::string out;
    for (int i = 0; i < frames; ++i) {
        putLE(out, uint32_t(1 + i % 255) | uint32_t(1 + (i / 255) % 255) << 8, 2);
        putLE(out, uint32_t(mark & 0xFF00) | uint32_t(1 + (i / (255 * 255)) % 255), 2);
    }
    return out;
}

}  // namespace wavfixture
