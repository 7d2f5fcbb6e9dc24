#include "media/soundsystem.h"

#if __has_include(<dlfcn.h>)
#include <dlfcn.h>
#endif

namespace media {
namespace {
[[maybe_unused]] void saysNothing(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

void QuietSystemSoundLibrary() {
#if __has_include(<dlfcn.h>)
    // The same library SDL opens; it stays loaded so that the handler outlives SDL's use.
    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(saysNothing);
    }
#endif
}

}  // namespace media
