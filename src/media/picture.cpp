#include "media/picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "core/ansi.h"
#include "core/failure.h"
#include "core/readfile.h"
#include "media/hugepages.h"

namespace media {
using core::Failure;
using core::fromAnsi;
using core::toAnsi;

namespace {

bool tooLarge(uint64_t width, uint64_t height) {
    return width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
           width * height > kMaxPicturePixels;
}

std::string sizeText(uint64_t width, uint64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

// A new picture of 32-bit pixels. A large one is laid on huge pages where the system offers
// them: a picture of a screen's size otherwise costs some two thousand page faults when
// first written, which take longer than decoding it. Its pixels start a cache line into the
// block: exactly at a page start, 16 bytes before the pixels of an ordinary large picture
// (a frame's), every copy into such a frame ran five times slower.
QImage NewPictureImage(int width, int height, QImage::Format format) {
    constexpr size_t kSkew = 64;
    const size_t bytes = size_t(width) * 4 * size_t(height);
    if (bytes >= 2 * kHugePageBytes) {
        if (void* block = AllocateOnHugePages(bytes + kSkew)) {
            return QImage(static_cast<uchar*>(block) + kSkew, width, height, qsizetype(width) * 4, format,
                          [](void* p) { std::free(p); }, block);
        }
    }
    return QImage(width, height, format);
}

namespace {

// ---- JPEG ----------------------------------------------------------------------------------

struct JpegErrors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    errors->pub.format_message(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings are dropped, except the picture data ending too soon, at the end of the file or
// at a marker: a truncated file, or one whose header claims a larger picture than its data
// holds, would otherwise decode with the missing part filled in grey, and that is a failure.
void jpegEmitMessage(j_common_ptr cinfo, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    if (level < 0) {
        errors->pub.num_warnings++;
        if (errors->pub.msg_code == JWRN_JPEG_EOF || errors->pub.msg_code == JWRN_HIT_MARKER)
            jpegErrorExit(cinfo);
    }
}

void jpegOutputMessage(j_common_ptr) {}

int jpegScaleDenominator(unsigned width, unsigned height, QSize fitInto) {
    if (!fitInto.isValid() || fitInto.isEmpty()) return 1;
    for (int denom : {8, 4, 2}) {
        const unsigned w = (width + denom - 1) / denom;
        const unsigned h = (height + denom - 1) / denom;
        if (w >= unsigned(fitInto.width()) && h >= unsigned(fitInto.height())) return denom;
    }
    return 1;
}

struct JpegJob {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    std::string_view bytes;
    QSize fitInto;
    QImage image;
    std::string failure;  // set when failing outside libjpeg
};

void cmykToRgb32(const JSAMPLE* in, QRgb* out, unsigned width, bool inverted) {
    for (unsigned x = 0; x < width; ++x, in += 4) {
        unsigned c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[x] = qRgb(int(c * k / 255), int(m * k / 255), int(y * k / 255));
    }
}

// Holds no object with a destructor, so the jump back from libjpeg skips nothing.
bool runJpeg(JpegJob& job) {
    j_decompress_ptr cinfo = &job.cinfo;
    if (setjmp(job.errors.jump)) return false;

    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(job.bytes.data()),
                 static_cast<unsigned long>(job.bytes.size()));
    jpeg_read_header(cinfo, TRUE);
    if (tooLarge(cinfo->image_width, cinfo->image_height)) {
        job.failure = "JPEG image is too large (" +
                      sizeText(cinfo->image_width, cinfo->image_height) + ")";
        return false;
    }

    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "BGRA bytes are QImage's RGB32 on little endian");
    cinfo->scale_num = 1;
    cinfo->scale_denom = jpegScaleDenominator(cinfo->image_width, cinfo->image_height, job.fitInto);

    jpeg_start_decompress(cinfo);
    const unsigned width = cinfo->output_width;
    job.image = NewPictureImage(int(width), int(cinfo->output_height), QImage::Format_RGB32);
    if (job.image.isNull()) {
        job.failure = "Out of memory for a JPEG image of " + sizeText(width, cinfo->output_height);
        return false;
    }
    uchar* const pixels = job.image.bits();
    const qsizetype bytesPerLine = job.image.bytesPerLine();
    JSAMPARRAY cmykRow =
        cmyk ? (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                          width * 4, 1)
             : nullptr;
    while (cinfo->output_scanline < cinfo->output_height) {
        uchar* line = pixels + qsizetype(cinfo->output_scanline) * bytesPerLine;
        if (cmyk) {
            jpeg_read_scanlines(cinfo, cmykRow, 1);
            cmykToRgb32(cmykRow[0], reinterpret_cast<QRgb*>(line), width, cinfo->saw_Adobe_marker);
        } else {
            JSAMPROW row = line;
            jpeg_read_scanlines(cinfo, &row, 1);
        }
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

// ---- PNG, row by row ----------------------------------------------------------------------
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

// ---- files ---------------------------------------------------------------------------------

QByteArray readWholeFile(const std::string& ansiPath) {
    const QString path = fromAnsi(ansiPath);
    if (path.isEmpty() || QFileInfo(path).isDir())
        throw Failure("Cannot open file \"" + ansiPath + "\"");
    core::FileBytes file = core::ReadWholeFile(path, kMaxPictureFileBytes);
    switch (file.fault) {
    case core::FileBytes::Fault::None: break;
    case core::FileBytes::Fault::CannotOpen:
        throw Failure("Cannot open file \"" + ansiPath + "\". " + toAnsi(file.reason));
    case core::FileBytes::Fault::TooLarge:
        throw Failure("File \"" + ansiPath + "\" is too large for a picture");
    case core::FileBytes::Fault::CannotRead:
        throw Failure("Cannot read file \"" + ansiPath + "\". " + toAnsi(file.reason));
    }
    return std::move(file.bytes);
}

std::string_view viewOf(const QByteArray& bytes) {
    return {bytes.constData(), size_t(bytes.size())};
}

[[noreturn]] void failOnFile(const std::string& ansiPath, const Failure& failure) {
    throw Failure("Cannot load picture \"" + ansiPath + "\": " + failure.message());
}

QImage decodeWithQt(const QByteArray& bytes, const char* format) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setFormat(format);
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (size.isValid() && tooLarge(uint64_t(size.width()), uint64_t(size.height())))
        throw Failure("Bitmap image is too large (" + sizeText(size.width(), size.height()) + ")");
    QImage image = reader.read();
    if (image.isNull()) throw Failure("Bitmap image is not valid");
    return image;
}

// The extension of the last path element, lower case; empty when there is none.
QString extensionOf(const QString& path) {
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0 || dot < slash) return {};
    return path.mid(dot + 1).toLower();
}

}  // namespace

namespace {

// Runs one decoder; false with the failure's message in `message`.
bool decodeJpegJob(JpegJob* job, std::string* message) {
    job->errors.message[0] = '\0';
    job->cinfo.err = jpeg_std_error(&job->errors.pub);
    job->errors.pub.error_exit = jpegErrorExit;
    job->errors.pub.emit_message = jpegEmitMessage;
    job->errors.pub.output_message = jpegOutputMessage;
    if (setjmp(job->errors.jump)) {  // jpeg_create_decompress can fail too
        jpeg_destroy_decompress(&job->cinfo);
        *message = std::string("JPEG error: ") + job->errors.message;
        return false;
    }
    jpeg_create_decompress(&job->cinfo);
    // A second guard behind the size check: libjpeg's own buffers stay within this.
    job->cinfo.mem->max_memory_to_use = 1024L * 1024 * 1024;
    const bool ok = runJpeg(*job);
    jpeg_destroy_decompress(&job->cinfo);
    if (!ok)
        *message = !job->failure.empty() ? job->failure : std::string("JPEG error: ") + job->errors.message;
    return ok;
}

}  // namespace

QImage DecodeJpeg(std::string_view bytes, QSize fitInto) {
    if (bytes.empty()) throw Failure("JPEG image is empty");
    auto job = std::make_unique<JpegJob>();
    job->bytes = bytes;
    job->fitInto = fitInto;
    std::string message;
    if (!decodeJpegJob(job.get(), &message)) throw Failure(message);
    return std::move(job->image);
}

namespace {

struct JpegHeader {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
};

// Holds no object with a destructor, so the jump back from libjpeg skips nothing.
bool readJpegSize(JpegHeader& header, std::string_view bytes, QSize fitInto, QSize* size) {
    j_decompress_ptr cinfo = &header.cinfo;
    if (setjmp(header.errors.jump)) return false;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(cinfo, TRUE);
    if (tooLarge(cinfo->image_width, cinfo->image_height)) return false;
    cinfo->scale_num = 1;
    cinfo->scale_denom = jpegScaleDenominator(cinfo->image_width, cinfo->image_height, fitInto);
    jpeg_calc_output_dimensions(cinfo);
    *size = QSize(int(cinfo->output_width), int(cinfo->output_height));
    return true;
}

}  // namespace

QSize JpegDecodedSize(std::string_view bytes, QSize fitInto) {
    if (bytes.empty()) return {};
    auto header = std::make_unique<JpegHeader>();
    header->cinfo.err = jpeg_std_error(&header->errors.pub);
    header->errors.pub.error_exit = jpegErrorExit;
    header->errors.pub.emit_message = jpegEmitMessage;
    header->errors.pub.output_message = jpegOutputMessage;
    QSize size;
    if (!readJpegSize(*header, bytes, fitInto, &size)) size = {};
    jpeg_destroy_decompress(&header->cinfo);
    return size;
}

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

namespace {

enum class Kind { Jpeg, Png, Bmp, Ico };

Kind kindOf(const std::string& ansiPath) {
    const QString extension = extensionOf(fromAnsi(ansiPath));
    if (extension == u"jpg" || extension == u"jpeg") return Kind::Jpeg;
    if (extension == u"png") return Kind::Png;
    if (extension == u"bmp") return Kind::Bmp;
    if (extension == u"ico") return Kind::Ico;
    throw Failure("Cannot load picture \"" + ansiPath + "\": unknown picture file extension");
}

}  // namespace

bool HasJpegExtension(const std::string& ansiPath) {
    const QString extension = extensionOf(fromAnsi(ansiPath));
    return extension == u"jpg" || extension == u"jpeg";
}

QByteArray ReadPictureFile(const std::string& ansiPath) { return readWholeFile(ansiPath); }

QImage DecodePictureFile(const std::string& ansiPath, const QByteArray& bytes, QSize fitInto) {
    const Kind kind = kindOf(ansiPath);
    try {
        switch (kind) {
        case Kind::Jpeg: return DecodeJpeg(viewOf(bytes), fitInto);
        case Kind::Png: return DecodePng(viewOf(bytes));
        case Kind::Bmp: return decodeWithQt(bytes, "bmp");
        case Kind::Ico: return decodeWithQt(bytes, "ico");
        }
    } catch (const Failure& failure) {
        failOnFile(ansiPath, failure);
    }
    return {};
}

QImage LoadPictureByExtension(const std::string& ansiPath, QSize fitInto) {
    kindOf(ansiPath);  // an unknown extension fails before the file is read
    return DecodePictureFile(ansiPath, readWholeFile(ansiPath), fitInto);
}

QImage LoadBuiltinPicture(const QString& resourcePath, QSize fitInto) {
    try {
        return LoadPictureByExtension(toAnsi(resourcePath), fitInto);
    } catch (const std::exception&) {
        return {};
    }
}

QImage LoadPng(const std::string& ansiPath, QByteArray* fileBytes) {
    const QByteArray bytes = readWholeFile(ansiPath);
    if (fileBytes) *fileBytes = bytes;
    try {
        return DecodePng(viewOf(bytes));
    } catch (const Failure& failure) {
        failOnFile(ansiPath, failure);
    }
}

}  // namespace media
