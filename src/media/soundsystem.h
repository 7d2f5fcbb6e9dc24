#pragma once
// What the sound device needs of the system beneath SDL.

namespace media {

// Silences the diagnostics that the system's sound library prints by itself.
void QuietSystemSoundLibrary();

}  // namespace media
