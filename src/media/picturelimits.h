#pragma once
// The size checks and messages the decoders share.
#include <cstdint>
#include <string>

#include "media/picture.h"

namespace media {

inline bool tooLarge(uint64_t width, uint64_t height) {
    return width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
           width * height > kMaxPicturePixels;
}

inline std::string sizeText(uint64_t width, uint64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace media
