#include "media/soundsystem.h"

namespace media {

// The Windows audio drivers SDL uses print nothing of their own.
void QuietSystemSoundLibrary() {}

}  // namespace media
