// PNG through libpng, with the ordinary interface for interlaced 16-bit pictures.
#include <QImage>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <png.h>

#include "core/failure.h"
#include "media/picture.h"
#include "media/picturelimits.h"

namespace media {
using core::Failure;

namespace {

// libpng's simplified reader scrambles interlaced 16-bit pictures when it scales them to
// 8 bits, so those go through the ordinary interface, with the same output.

struct PngJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string_view bytes;
    size_t position = 0;
    QImage image;
    std::vector<png_bytep> rows;
    std::string message;
};

[[noreturn]] void pngError(png_structp png, png_const_charp message) {
    static_cast<PngJob*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep out, size_t length) {
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    if (length > job->bytes.size() - job->position) png_error(png, "Not enough image data");
    std::memcpy(out, job->bytes.data() + job->position, length);
    job->position += length;
}

// Holds no object with a destructor, so the jump back from libpng skips nothing.
bool runPngRows(PngJob& job) {
    png_structp png = job.png;
    png_infop info = job.info;
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &job, pngRead);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (tooLarge(width, height)) {
        job.message = "PNG image is too large (" + sizeText(width, height) + ")";
        return false;
    }
    png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    job.image = QImage(int(width), int(height), QImage::Format_ARGB32);
    if (job.image.isNull() || png_get_rowbytes(png, info) != size_t(width) * 4) {
        job.message = "Cannot decode a PNG image of " + sizeText(width, height);
        return false;
    }
    job.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) job.rows[y] = job.image.scanLine(int(y));
    png_read_image(png, job.rows.data());
    png_read_end(png, nullptr);
    return true;
}

QImage decodePngRows(std::string_view bytes) {
    auto job = std::make_unique<PngJob>();
    job->bytes = bytes;
    job->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, job.get(), pngError, pngWarning);
    if (job->png) job->info = png_create_info_struct(job->png);
    if (!job->info) {
        png_destroy_read_struct(&job->png, nullptr, nullptr);
        throw Failure("Out of memory for a PNG image");
    }
    png_set_user_limits(job->png, kMaxPictureSide, kMaxPictureSide);
    const bool ok = runPngRows(*job);
    png_destroy_read_struct(&job->png, &job->info, nullptr);
    if (!ok) throw Failure(job->message.rfind("PNG", 0) == 0 ? job->message : "PNG error: " + job->message);
    return std::move(job->image);
}

// A chunk other than picture data that claims more bytes than are left ends the data where it
// starts: libpng would otherwise allocate what its length claims before finding the bytes
// missing. The picture decodes, or fails, as it would on that shorter file.
std::string_view withoutCutChunk(std::string_view png) {
    size_t at = 8;
    while (png.size() - at >= 8) {
        const auto byte = [&](size_t i) { return uint32_t(uint8_t(png[at + i])); };
        const uint32_t length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        const std::string_view type = png.substr(at + 4, 4);
        if (type == "IEND") break;
        if (length > png.size() - at - 8) return type == "IDAT" ? png : png.substr(0, at);
        if (png.size() - at - 8 - length < 4) break;
        at += 12 + size_t(length);
    }
    return png;
}

// In place, on this thread: Qt's own conversion shares a large picture out to its thread pool
// and waits for it, which on a busy machine costs more than the conversion. Opaque pixels,
// most of a picture, stay as they are.
void premultiply(QImage& image) {
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            if (qAlpha(line[x]) != 255) line[x] = qPremultiply(line[x]);
    }
    image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
}

bool isInterlaced16Bit(std::string_view png) {
    // The header chunk is always first: bit depth at byte 24, interlace method at byte 28.
    return png.size() > 28 && uint8_t(png[24]) == 16 && uint8_t(png[28]) != 0;
}

}  // namespace

QImage DecodePng(std::string_view bytes) {
    if (bytes.size() > 8) bytes = withoutCutChunk(bytes);
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        std::string message = png.message;
        png_image_free(&png);
        throw Failure("PNG error: " + message);
    }
    if (tooLarge(png.width, png.height)) {
        png_image_free(&png);
        throw Failure("PNG image is too large (" + sizeText(png.width, png.height) + ")");
    }
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "BGRA bytes are QImage's ARGB32 on little endian");
    if (isInterlaced16Bit(bytes)) {
        png_image_free(&png);
        QImage image = decodePngRows(bytes);
        premultiply(image);
        return image;
    }
    png.format = PNG_FORMAT_BGRA;
    // Without this a 16-bit picture lacking gamma information would be taken as linear light
    // and come out much lighter than other viewers show it. (Beginning the read clears every
    // flag set before it.)
    png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    QImage image(int(png.width), int(png.height), QImage::Format_ARGB32);
    if (image.isNull()) {
        png_image_free(&png);
        throw Failure("Out of memory for a PNG image of " + sizeText(png.width, png.height));
    }
    // One byte per component, so the row stride in components is the line's byte count.
    if (!png_image_finish_read(&png, nullptr, image.bits(), png_int_32(image.bytesPerLine()),
                               nullptr)) {
        std::string message = png.message;
        png_image_free(&png);
        throw Failure("PNG error: " + message);
    }
    png_image_free(&png);
    premultiply(image);
    return image;
}

}  // namespace media
