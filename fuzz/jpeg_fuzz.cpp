// libFuzzer target: JPEG decoding, at full size and with DCT scaling. Seeds in corpus/jpeg.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/failure.h"
#include "media/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (QSize fitInto : {QSize(), QSize(7, 5)}) {
        try {
            const QImage image = media::DecodeJpeg(bytes, fitInto);
            if (image.isNull() || image.format() != QImage::Format_RGB32) __builtin_trap();
        } catch (const core::Failure&) {
        }
    }
    return 0;
}
