#pragma once
// Asynchronous WAV playback. A sound is decoded once when it is loaded, so playing it touches
// no file; playing returns at once; a new sound cuts off one still playing; a file that
// cannot be found or played gives silence, never a default sound.
#include <QString>
#include <chrono>
#include <memory>
#include <string>

namespace media {

class Sound {
public:
    Sound();  // silence
    // Loads a WAV file by its path, used as given. Never fails: a file that
    // cannot be read or decoded gives a silent sound.
    static Sound load(const QString& path);
    bool isSilent() const;
    // Starts playing, cutting off whatever this program plays already.
    void play() const;
    // Starts playing after the delay, to the sample, cutting off what plays then. Only one
    // sound is planned at a time: a later plan replaces it. A sound played meanwhile does not.
    void playAfter(std::chrono::nanoseconds delay) const;

private:
    struct Data;
    std::shared_ptr<const Data> data_;
};

// Drops the sound planned to play, if it has not started.
void CancelPlannedSound();

// Opens the program's one audio device now, so that the first play does not wait for it.
// Returns false when there is no device; sounds are silent then.
bool PrepareSoundDevice();

// Frees what the sound library keeps for the calling thread: call at the end of a thread of
// our own that loaded or prepared sounds.
void EndSoundThread();

}  // namespace media
