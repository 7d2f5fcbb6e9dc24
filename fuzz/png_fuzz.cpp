// libFuzzer target: PNG decoding. Seeds in corpus/png.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/failure.h"
#include "media/picture.h"

// Input must either decode to a non-null premultiplied ARGB32 image or throw core::Failure; an
// exception of another type passes the handler and ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const QImage image =
            media::DecodePng(std::string_view(reinterpret_cast<const char*>(data), size));
        if (image.isNull() || image.format() != QImage::Format_ARGB32_Premultiplied) __builtin_trap();
    } catch (const core::Failure&) {
    }
    return 0;
}
