/*
 * Turns picture files and bytes in memory into QImages. For a file, the extension picks the
 * decoder, the file is read whole under a size cap, and the decoder checks the claimed dimensions
 * before pixels are allocated. libjpeg reports errors by calling back, so the JPEG part jumps out
 * of it with longjmp, turns the jump into a false result with a message, and throws Failure only
 * once libjpeg's state is destroyed. The file loaders then wrap a decoder's Failure in one that
 * names the path.
 */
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

#include <jpeglib.h>
#include <jerror.h>

#include "core/ansi.h"
#include "core/failure.h"
#include "core/readfile.h"
#include "media/hugepages.h"
#include "media/picturelimits.h"

namespace media {
using core::Failure;
using core::fromAnsi;
using core::toAnsi;

// A new picture of 32-bit pixels. A large one is laid on huge pages where the system offers
// them: a picture of a screen's size otherwise costs some two thousand page faults when
// first written, which take longer than decoding it. Its pixels start a cache line into the
// block: exactly at a page start, 16 bytes before the pixels of an ordinary large picture
// (a frame's), every copy into such a frame ran five times slower.
QImage NewPictureImage(int width, int height, QImage::Format format) {
    constexpr size_t kSkew = 64;
    // Widened before multiplying: 30000 x 30000 pixels take 3.6 billion bytes, more than an int
    // holds.
    const size_t bytes = size_t(width) * 4 * size_t(height);
    // The threshold is 4 MiB: 1920 x 1080 takes 8,294,400 bytes and qualifies, 1000 x 1000 takes
    // 4,000,000 and stays ordinary.
    if (bytes >= 2 * kHugePageBytes) {
        if (void* block = AllocateOnHugePages(bytes + kSkew)) {
            // QImage does not own memory handed to it; the cleanup function runs when the last
            // image sharing the pixels goes. It must get `block`, not the skewed pixel address,
            // because std::free accepts only the pointer that was allocated.
            return QImage(static_cast<uchar*>(block) + kSkew, width, height, qsizetype(width) * 4, format,
                          [](void* p) { std::free(p); }, block);
        }
    }
    return QImage(width, height, format);
}

namespace {

// ---- JPEG ----------------------------------------------------------------------------------

struct JpegErrors {
    // Must stay the first member: libjpeg hands back a pointer to it, and the callbacks cast that
    // pointer to JpegErrors.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit never returns. The text is formatted into the struct before the
// jump, so it is still there for the code that lands at the setjmp.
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
    // Negative levels are warnings; the others are trace messages and are ignored.
    if (level < 0) {
        errors->pub.num_warnings++;
        if (errors->pub.msg_code == JWRN_JPEG_EOF || errors->pub.msg_code == JWRN_HIT_MARKER)
            jpegErrorExit(cinfo);
    }
}

// libjpeg's default prints to stderr; here messages travel through Failure instead.
void jpegOutputMessage(j_common_ptr) {}

// Tries the strongest reduction first and takes the first whose output covers `fitInto` both ways.
// For 4000 x 3000 into 1000 x 700, 1/8 gives 500 x 375 and is too small, 1/4 gives 1000 x 750 and
// is taken. Sizes round up, as libjpeg's own do. An empty `fitInto`, or one no reduction covers,
// means full size.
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
    // Only a view: the caller's bytes must outlive the job.
    std::string_view bytes;
    QSize fitInto;
    QImage image;
    std::string failure;  // set when failing outside libjpeg
};

// Works on values where 255 means no ink, so each colour is simply scaled by k. Data stored the
// other way round is flipped first: plain 0, 0, 0, 0 becomes four times 255 and gives white, while
// a plain k of 255 becomes 0 and gives black.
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
    // Replaces the jump target set in decodeJpegJob, so from here on libjpeg's errors land in this
    // still active function.
    if (setjmp(job.errors.jump)) return false;

    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(job.bytes.data()),
                 static_cast<unsigned long>(job.bytes.size()));
    jpeg_read_header(cinfo, TRUE);
    // Judged on the full size in the header, not the reduced one, and before jpeg_start_decompress
    // allocates its working buffers.
    if (tooLarge(cinfo->image_width, cinfo->image_height)) {
        job.failure = "JPEG image is too large (" +
                      sizeText(cinfo->image_width, cinfo->image_height) + ")";
        return false;
    }

    // libjpeg turns YCCK into CMYK but not CMYK into RGB, so both kinds come out as CMYK and are
    // converted row by row below.
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "BGRA bytes are QImage's RGB32 on little endian");
    cinfo->scale_num = 1;
    cinfo->scale_denom = jpegScaleDenominator(cinfo->image_width, cinfo->image_height, job.fitInto);

    jpeg_start_decompress(cinfo);
    // The output size reflects the scale only after jpeg_start_decompress, so it is not read
    // earlier.
    const unsigned width = cinfo->output_width;
    job.image = NewPictureImage(int(width), int(cinfo->output_height), QImage::Format_RGB32);
    if (job.image.isNull()) {
        job.failure = "Out of memory for a JPEG image of " + sizeText(width, cinfo->output_height);
        return false;
    }
    uchar* const pixels = job.image.bits();
    const qsizetype bytesPerLine = job.image.bytesPerLine();
    // Taken from libjpeg's image pool, which frees it with the decompressor even after a jump; a
    // std::vector here would be skipped by longjmp.
    JSAMPARRAY cmykRow =
        cmyk ? (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                          width * 4, 1)
             : nullptr;
    // jpeg_read_scanlines advances output_scanline, which is what ends the loop.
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
    // An error raised here still jumps to the setjmp above and fails the decode, although all rows
    // are written.
    jpeg_finish_decompress(cinfo);
    return true;
}

// ---- files ---------------------------------------------------------------------------------

QByteArray readWholeFile(const QString& path) {
    if (path.isEmpty() || QFileInfo(path).isDir())
        throw Failure("Cannot open file \"" + toAnsi(path) + "\"");
    // The size limit is passed to the reader, and an oversized file comes back as the TooLarge
    // fault.
    core::FileBytes file = core::ReadWholeFile(path, kMaxPictureFileBytes);
    switch (file.fault) {
    case core::FileBytes::Fault::None: break;
    case core::FileBytes::Fault::CannotOpen:
        throw Failure("Cannot open file \"" + toAnsi(path) + "\". " + toAnsi(file.reason));
    case core::FileBytes::Fault::TooLarge:
        throw Failure("File \"" + toAnsi(path) + "\" is too large for a picture");
    case core::FileBytes::Fault::CannotRead:
        throw Failure("Cannot read file \"" + toAnsi(path) + "\". " + toAnsi(file.reason));
    }
    // A member is not moved implicitly on return, so std::move is spelled out.
    return std::move(file.bytes);
}

// The view points into `bytes`, which must stay alive and unchanged while it is used.
std::string_view viewOf(const QByteArray& bytes) {
    return {bytes.constData(), size_t(bytes.size())};
}

[[noreturn]] void failOnFile(const QString& path, const Failure& failure) {
    throw Failure("Cannot load picture \"" + toAnsi(path) + "\": " + failure.message());
}

QImage decodeWithQt(const QByteArray& bytes, const char* format) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setFormat(format);
    reader.setDecideFormatFromContent(false);
    // Asked before read() decodes the pixels. An invalid size means the format handler gave none;
    // the check is then skipped and read() decides.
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
    // A dot before the last slash belongs to a folder: "a.b/pic" has no extension, while
    // "a.b/pic.JPG" gives "jpg".
    if (dot < 0 || dot < slash) return {};
    return path.mid(dot + 1).toLower();
}

}  // namespace

namespace {

// Runs one decoder; false with the failure's message in `message`.
bool decodeJpegJob(JpegJob* job, std::string* message) {
    job->errors.message[0] = '\0';
    // jpeg_std_error fills in every callback, so the three replacements must follow it, and all of
    // it must precede jpeg_create_decompress, which can already report errors.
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
    // Reached on success and failure alike. The message and the image live in the job, not in
    // libjpeg's pools, so both survive this.
    jpeg_destroy_decompress(&job->cinfo);
    // A failure found outside libjpeg leaves errors.message empty, so the job's own text comes
    // first.
    if (!ok)
        *message = !job->failure.empty() ? job->failure : std::string("JPEG error: ") + job->errors.message;
    return ok;
}

}  // namespace

QImage DecodeJpeg(std::string_view bytes, QSize fitInto) {
    if (bytes.empty()) throw Failure("JPEG image is empty");
    // On the heap, so what libjpeg and runJpeg change after a setjmp is not a local variable,
    // whose value could be lost in the jump.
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
    // Runs after the setjmp, so one jump target covers creation and header reading alike.
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(cinfo, TRUE);
    if (tooLarge(cinfo->image_width, cinfo->image_height)) return false;
    cinfo->scale_num = 1;
    cinfo->scale_denom = jpegScaleDenominator(cinfo->image_width, cinfo->image_height, fitInto);
    // Computes the scaled output size from the header alone, without decoding any pixels.
    jpeg_calc_output_dimensions(cinfo);
    *size = QSize(int(cinfo->output_width), int(cinfo->output_height));
    return true;
}

}  // namespace

// Uses the same size check and scale choice as DecodeJpeg, which keeps the two in agreement. Only
// the header is read, so a file cut short after it still yields a size here though DecodeJpeg
// throws.
QSize JpegDecodedSize(std::string_view bytes, QSize fitInto) {
    if (bytes.empty()) return {};
    auto header = std::make_unique<JpegHeader>();
    header->cinfo.err = jpeg_std_error(&header->errors.pub);
    header->errors.pub.error_exit = jpegErrorExit;
    header->errors.pub.emit_message = jpegEmitMessage;
    header->errors.pub.output_message = jpegOutputMessage;
    QSize size;
    if (!readJpegSize(*header, bytes, fitInto, &size)) size = {};
    // Needed on both outcomes, since readJpegSize returns without releasing the decompressor.
    jpeg_destroy_decompress(&header->cinfo);
    return size;
}

namespace {

enum class Kind { Jpeg, Png, Bmp, Ico };

Kind kindOf(const QString& path) {
    const QString extension = extensionOf(path);
    if (extension == u"jpg" || extension == u"jpeg") return Kind::Jpeg;
    if (extension == u"png") return Kind::Png;
    if (extension == u"bmp") return Kind::Bmp;
    if (extension == u"ico") return Kind::Ico;
    throw Failure("Cannot load picture \"" + toAnsi(path) + "\": unknown picture file extension");
}

}  // namespace

bool HasJpegExtension(const QString& path) {
    const QString extension = extensionOf(path);
    return extension == u"jpg" || extension == u"jpeg";
}

QByteArray ReadPictureFile(const QString& path) { return readWholeFile(path); }

QImage DecodePictureFile(const QString& path, const QByteArray& bytes, QSize fitInto) {
    // Outside the try block: kindOf's message already names the path and would otherwise be
    // wrapped a second time.
    const Kind kind = kindOf(path);
    try {
        switch (kind) {
        case Kind::Jpeg: return DecodeJpeg(viewOf(bytes), fitInto);
        case Kind::Png: return DecodePng(viewOf(bytes));
        case Kind::Bmp: return decodeWithQt(bytes, "bmp");
        case Kind::Ico: return decodeWithQt(bytes, "ico");
        }
    } catch (const Failure& failure) {
        // Only Failure gets the path added; other exceptions, such as std::bad_alloc, pass through
        // unchanged.
        failOnFile(path, failure);
    }
    return {};
}

QImage LoadPictureByExtension(const QString& path, QSize fitInto) {
    kindOf(path);  // an unknown extension fails before the file is read
    return DecodePictureFile(path, readWholeFile(path), fitInto);
}

QImage LoadBuiltinPicture(const QString& resourcePath, QSize fitInto) {
    try {
        return LoadPictureByExtension(resourcePath, fitInto);
    } catch (const std::exception&) {
        // The reason is dropped here, so a caller learns of a failure only from isNull().
        return {};
    }
}

QImage LoadPng(const QString& path, QByteArray* fileBytes) {
    const QByteArray bytes = readWholeFile(path);
    // Set before decoding, so the caller has the contents even when DecodePng throws.
    if (fileBytes) *fileBytes = bytes;
    try {
        return DecodePng(viewOf(bytes));
    } catch (const Failure& failure) {
        failOnFile(path, failure);
    }
}

}  // namespace media
