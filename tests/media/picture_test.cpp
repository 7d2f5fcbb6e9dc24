#include "media/picture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>


#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "core/ansi.h"
#include "core/failure.h"
#ifndef _WIN32
#include "../common/child_probe.h"
#endif

namespace {

using media::DecodeJpeg;
using media::DecodePng;
using core::Failure;
using media::LoadPictureByExtension;
using media::LoadPng;

std::string encode(const QImage& image, const char* format, int quality = 90) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(image.save(&buffer, format, quality)) << format;
    return bytes.toStdString();
}

// Left half red, right half blue: easy to check after a lossy round trip.
QImage twoColours(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, QColor(255, 0, 0));
    // The right part takes the remainder, so an odd width is covered too: 2563 gives 1281 red and
    // 1282 blue columns. A column left out would hold uninitialised pixels.
    painter.fillRect(width / 2, 0, width - width / 2, height, QColor(0, 0, 255));
    return image;
}

std::string jpegOf(int width, int height) { return encode(twoColours(width, height), "JPG"); }

void expectNear(QColor got, QColor want, int tolerance = 12) {
    EXPECT_NEAR(got.red(), want.red(), tolerance);
    EXPECT_NEAR(got.green(), want.green(), tolerance);
    EXPECT_NEAR(got.blue(), want.blue(), tolerance);
}

// Rewrites the frame size of a baseline JPEG.
std::string withJpegSize(std::string jpeg, uint16_t width, uint16_t height) {
    // FF C0 opens the frame header of a baseline file. Two length bytes and one precision byte
    // follow, so the height is at +5 and the width at +7, both big-endian: 3000 is stored as 0B
    // B8. A progressive file uses another marker and would not be found.
    const size_t sof = jpeg.find("\xFF\xC0");
    EXPECT_NE(sof, std::string::npos);
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

// The checksum PNG uses, worked out bit by bit without a table. Where the lowest bit is set, 0 - 1
// wraps to all ones and lets the polynomial through; otherwise the mask is 0 and the step is a
// plain shift.
uint32_t crc32(const char* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= uint8_t(data[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Overwrites four existing bytes, highest first: 0x61050000 becomes 61 05 00 00.
void putBigEndian(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (24 - 8 * i));
}

// Rewrites the size in a PNG's header chunk, with a correct checksum.
std::string withPngSize(std::string png, uint32_t width, uint32_t height) {
    // The type name follows 8 signature bytes and 4 length bytes, hence position 12.
    const size_t ihdr = png.find("IHDR");
    EXPECT_EQ(ihdr, 12u);
    putBigEndian(png, ihdr + 4, width);
    putBigEndian(png, ihdr + 8, height);
    // The checksum covers the 4 type bytes and 13 data bytes, 17 in all, and is stored right
    // behind them. It must be computed after both sizes are in place, or the decoder could reject
    // the file for its checksum and the size would go untested.
    putBigEndian(png, ihdr + 17, crc32(png.data() + ihdr, 17));
    return png;
}

std::string ansiOf(const QString& path) { return core::toAnsi(path); }

void writeFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    // A failed ASSERT here leaves only this function; the calling test runs on with the failure
    // recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes.data(), qint64(bytes.size()));
}

TEST(DecodeJpeg, DecodesColoursIntoRgb32) {
    const QImage image = DecodeJpeg(jpegOf(64, 32));
    ASSERT_EQ(image.size(), QSize(64, 32));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    // Both samples lie 24 columns from the colour change at 32, out of reach of the blur that
    // compression causes there.
    expectNear(image.pixelColor(8, 16), QColor(255, 0, 0));
    expectNear(image.pixelColor(56, 16), QColor(0, 0, 255));
    EXPECT_EQ(qAlpha(image.pixel(56, 16)), 255);
}

TEST(DecodeJpeg, GreyscaleBecomesEqualChannels) {
    QImage grey(16, 16, QImage::Format_Grayscale8);
    grey.fill(QColor(90, 90, 90));
    const QImage image = DecodeJpeg(encode(grey, "JPG"));
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    // An even grey survives compression almost unchanged, so the tolerance is tighter than the
    // default.
    expectNear(image.pixelColor(8, 8), QColor(90, 90, 90), 3);
}

// Made with ImageMagick: 16 x 8, left half red, right half blue, Adobe CMYK.
TEST(DecodeJpeg, CmykBecomesRgb) {
    QFile file(SCOREBOARD_FIXTURES "/pictures/cmyk.jpg");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QImage image = DecodeJpeg(file.readAll().toStdString());
    ASSERT_EQ(image.size(), QSize(16, 8));
    // Turning inks into RGB is inexact, hence the wide tolerance. Adobe files store the inks
    // inverted; taking them at face value would turn the red half black, which is still far
    // outside it.
    expectNear(image.pixelColor(2, 4), QColor(255, 0, 0), 40);
    expectNear(image.pixelColor(13, 4), QColor(0, 0, 255), 40);
}

// The possible results are the full size and a half, a quarter or an eighth of it, rounded up:
// 1282 x 1571, 641 x 786 and 321 x 393. The smallest that is no narrower and no lower than fitInto
// wins. A width of 1283 is one more than the half offers and so gives the full size, as does a
// height of 1572. An eighth is the limit even for 1 x 1, nothing is enlarged for 4000 x 4000, and
// an unset size means no scaling.
TEST(DecodeJpeg, DctScaleIsTheLargestThatStillCovers) {
    const std::string jpeg = jpegOf(2563, 3142);
    const struct {
        QSize fitInto;
        QSize expected;
    } cases[] = {
        {{}, {2563, 3142}},
        {{1920, 1080}, {2563, 3142}},  // half width 1282 is narrower than the screen
        {{1280, 720}, {1282, 1571}},
        {{1282, 1571}, {1282, 1571}},
        {{1283, 100}, {2563, 3142}},
        {{100, 1572}, {2563, 3142}},
        {{640, 360}, {641, 786}},
        {{641, 786}, {641, 786}},
        {{642, 10}, {1282, 1571}},
        {{320, 300}, {321, 393}},
        {{1, 1}, {321, 393}},
        {{4000, 4000}, {2563, 3142}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeJpeg(jpeg, c.fitInto).size(), c.expected)
            << c.fitInto.width() << "x" << c.fitInto.height();
    }
}

// By itself libjpeg only warns when the data ends early and fills in the missing part, so several
// of these cases would give a picture if the decoder did not turn such a warning into a Failure.
TEST(DecodeJpeg, DamagedDataFails) {
    const std::string good = jpegOf(64, 32);
    const std::string big = jpegOf(256, 256);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 200)},
        {"half", good.substr(0, good.size() / 2)},
        {"cut in the picture data", big.substr(0, big.size() * 3 / 5)},
        {"no end marker", good.substr(0, good.size() - 2)},
        {"not a JPEG", "GIF89a this is not a JPEG at all"},
        {"a PNG", encode(twoColours(8, 8), "PNG")},
        {"garbage after the start marker", std::string("\xFF\xD8\xFF\x01garbage", 11)},
        {"zero width", withJpegSize(good, 0, 32)},
        // The data ends at the end marker long before the picture that the header claims.
        {"claims more rows than its data", withJpegSize(good, 64, 3000)},
        {"claims 10000 x 10000", withJpegSize(good, 10000, 10000)},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(DecodeJpeg(c.bytes), Failure) << c.what;
        // Of these headers only the one claiming 10000 x 10000 allows scaling for this size: a
        // quarter, 2500 x 2500, covers it, while an eighth, 1250 x 1250, is too narrow.
        EXPECT_THROW(DecodeJpeg(c.bytes, QSize(1920, 1080)), Failure) << c.what;
    }
}

// A large picture with detail everywhere, so that a misplaced or smeared row shows.
QImage detailed(int width, int height) {
    // Each channel follows its own formula and wraps at 256. At x = 100, y = 50 red is 850 & 255 =
    // 82, green is 100 ^ 50 = 86 and blue is 1000 & 255 = 232. Red alone changes by 3 from one row
    // to the next, so a row shifted by one is noticed.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 3) & 0xFF, (x ^ y) & 0xFF, (x * y / 5) & 0xFF));
    return image;
}

// Plain libjpeg, one decoder from the first row to the last.
QImage referenceDecode(const std::string& bytes) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    // The error handler must be set before the decoder is created, since creating it can already
    // report an error. The standard handler ends the process on a fatal error, so this function is
    // only for valid files.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    // jpeg_read_header fills in a default colour space, so this has to come after it and before
    // the start. JCS_EXT_BGRA is a libjpeg-turbo extension; its byte order is that of Format_RGB32
    // on a little-endian machine, which lets the rows be written straight into the image.
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    QImage image(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    // jpeg_read_scanlines advances output_scanline itself, and that ends the loop.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image;
}

// A large picture cut in its upper or lower part fails as a whole.
TEST(DecodeJpeg, LargePictureCutAnywhereFails) {
    const std::string bytes = encode(detailed(1280, 1024), "JPG");
    // The cuts fall near the top, just before and just after the middle, and near the end.
    for (int percent : {10, 45, 55, 90, 99}) {
        const std::string cut = bytes.substr(0, bytes.size() * size_t(percent) / 100);
        EXPECT_THROW(DecodeJpeg(cut), Failure) << percent;
    }
    // Here the data is whole but holds only 1024 of the 4000 rows claimed.
    EXPECT_THROW(DecodeJpeg(withJpegSize(bytes, 1280, 4000)), Failure);
}

// libjpeg's own encoder, for what Qt's cannot make: other subsamplings, restart markers.
struct JpegMaking {
    // The default 2 x 2 is 4:2:0, one chroma sample for every four pixels; 2 x 1 is 4:2:2 and 1 x
    // 1 is 4:4:4.
    int hSample = 2, vSample = 2;  // of the luma against the chroma
    int restartRows = 0;           // a restart marker after every this many rows of blocks
    bool progressive = false;
};

std::string libjpegEncode(const QImage& picture, const JpegMaking& how) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    // With a null pointer and size 0, jpeg_mem_dest allocates the buffer itself and enlarges it as
    // needed. Destroying the compressor does not release it, so it is freed at the end, once the
    // bytes are copied.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs in_color_space to be set already, and overwrites quality, sampling and restart
    // settings, so those follow it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 85, TRUE);
    // Only the luma component is changed. The two chroma components keep the default factor 1,
    // which makes these numbers the ratio between luma and chroma.
    cinfo.comp_info[0].h_samp_factor = how.hSample;
    cinfo.comp_info[0].v_samp_factor = how.vSample;
    cinfo.restart_in_rows = how.restartRows;
    if (how.progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg's row type is not const, but compressing only reads the row.
        JSAMPROW row = const_cast<uchar*>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);
    return bytes;
}

// Every subsampling, restart markers and progressive files decode to plain libjpeg's pixels.
TEST(DecodeJpeg, DecodesAsPlainLibjpegDoes) {
    // Under 2 x 2 sampling a block group is 16 x 16 pixels. 1001 x 1003 leaves 9 columns and 11
    // rows over, so the partly filled groups at the right and lower edges are tested too. With
    // restartRows 3 a marker comes after every 48 pixel rows.
    const struct {
        const char* what;
        int width, height;
        JpegMaking how;
    } cases[] = {
        {"the starting background's size", 1920, 1080, {}},
        {"odd sizes", 1001, 1003, {}},
        {"4:4:4", 777, 1201, {1, 1}},
        {"4:2:2", 1283, 611, {2, 1}},
        {"restart every third row of blocks", 1300, 900, {2, 2, 3}},
        {"progressive", 1001, 1003, {2, 2, 0, true}},
    };
    for (const auto& c : cases) {
        const std::string bytes = libjpegEncode(detailed(c.width, c.height), c.how);
        const QImage want = referenceDecode(bytes);
        ASSERT_EQ(want.size(), QSize(c.width, c.height)) << c.what;
        EXPECT_EQ(DecodeJpeg(bytes), want) << c.what;
        // Fitting into the picture's exact size must change nothing, because a half would no
        // longer cover it.
        EXPECT_EQ(DecodeJpeg(bytes, QSize(c.width, c.height)), want) << c.what;
    }
}

// 30001 is one more than the longest side allowed. 20000 x 20000 keeps both sides within that
// limit and is refused all the same, so the area of 400 million pixels counts as well.
TEST(DecodeJpeg, HugeClaimedSizeIsRefusedBeforeDecoding) {
    const std::string small = jpegOf(16, 16);
    const struct {
        uint16_t width, height;
    } cases[] = {{60000, 60000}, {30001, 16}, {16, 30001}, {20000, 20000}};
    for (const auto& c : cases) {
        try {
            DecodeJpeg(withJpegSize(small, c.width, c.height));
            ADD_FAILURE() << c.width << "x" << c.height << " decoded";
        } catch (const Failure& failure) {
            // These files also hold far too little data for their claimed size and would fail
            // later anyway. Only the message shows that the size was the reason.
            EXPECT_NE(failure.message().find("too large"), std::string::npos) << failure.message();
        }
    }
}

// The accepted side of the limit whose refused side is 30001 above. The height is small to keep
// the area low.
TEST(DecodeJpeg, LongestAllowedSideDecodes) {
    EXPECT_EQ(DecodeJpeg(jpegOf(30000, 8)).size(), QSize(30000, 8));
}

// Premultiplied storage scales colour by alpha: red 255 at alpha 128 is held as about 128 and
// scaled back up by pixelColor, hence the tolerance of 2. A clear pixel loses its colour, so only
// its alpha is checked.
TEST(DecodePng, KeepsAlphaPremultiplied) {
    QImage source(4, 2, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    source.setPixelColor(1, 0, QColor(255, 0, 0, 128));
    source.setPixelColor(2, 1, QColor(0, 255, 0, 255));
    const QImage image = DecodePng(encode(source, "PNG"));
    ASSERT_EQ(image.size(), QSize(4, 2));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(1, 0).alpha(), 128);
    EXPECT_NEAR(image.pixelColor(1, 0).red(), 255, 2);
    EXPECT_EQ(image.pixelColor(2, 1), QColor(0, 255, 0, 255));
}

TEST(DecodePng, PaletteAndGreyscaleDecode) {
    QImage palette = twoColours(8, 4).convertToFormat(QImage::Format_Indexed8);
    QImage grey(8, 4, QImage::Format_Grayscale16);
    grey.fill(QColor(200, 200, 200));
    const QImage fromPalette = DecodePng(encode(palette, "PNG"));
    // PNG is lossless and the palette holds both colours, so these compare exactly. The grey
    // picture has 16 bits per channel and may be off by one after the reduction to 8.
    EXPECT_EQ(fromPalette.pixelColor(1, 1), QColor(255, 0, 0));
    EXPECT_EQ(fromPalette.pixelColor(6, 1), QColor(0, 0, 255));
    expectNear(DecodePng(encode(grey, "PNG")).pixelColor(3, 3), QColor(200, 200, 200), 1);
}

// Reads a named file from the fuzzers' PNG corpus, found relative to the fixtures folder, so the
// two folders must keep their places in the source tree.
std::string seed(const char* name) {
    QFile file(QStringLiteral(SCOREBOARD_FIXTURES "/../../fuzz/corpus/png/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

// Interlaced 16-bit pictures take a reader of their own; these failures hold there too.
TEST(DecodePng, DamagedOrForeignDataFails) {
    const std::string good = encode(twoColours(64, 64), "PNG");
    const std::string interlaced16 = seed("interlaced-rgba16.png");
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"a JPEG", jpegOf(16, 16)},
        {"signature only", good.substr(0, 8)},
        {"truncated", good.substr(0, good.size() / 2)},
        {"zero height", withPngSize(good, 64, 0)},
        {"interlaced 16-bit truncated", interlaced16.substr(0, interlaced16.size() * 2 / 3)},
        {"interlaced 16-bit zero width", withPngSize(interlaced16, 0, 9)},
    };
    // The zero sizes carry a correct checksum, so it is the size that has to be refused.
    for (const auto& c : cases) EXPECT_THROW(DecodePng(c.bytes), Failure) << c.what;
    // Unlike a JPEG's end marker, the end chunk comes after all picture data.
    EXPECT_EQ(DecodePng(good.substr(0, good.size() - 12)).size(), QSize(64, 64));
}

TEST(DecodePng, HugeClaimedSizeIsRefusedBeforeDecoding) {
    const struct {
        uint32_t width, height;
    } cases[] = {{60000, 60000}, {30001, 8}, {8, 30001}, {20000, 20000}, {1000000, 1000000}};
    for (const std::string& small : {encode(twoColours(8, 8), "PNG"), seed("interlaced-rgba16.png")})
    for (const auto& c : cases) {
        try {
            DecodePng(withPngSize(small, c.width, c.height));
            ADD_FAILURE() << c.width << "x" << c.height << " decoded";
        } catch (const Failure& failure) {
            EXPECT_NE(failure.message().find("too large"), std::string::npos) << failure.message();
        }
    }
}

#ifndef _WIN32  // measured in a forked child
// A chunk that claims more bytes than the file holds: libpng would allocate the claimed length
// before finding the bytes missing. The file decodes or fails as it would without that chunk.
TEST(DecodePng, ChunkClaimingMoreThanTheFileHoldsIsNotRead) {
    const std::string good = encode(twoColours(8, 8), "PNG");
    const size_t iend = good.size() - 12;
    ASSERT_EQ(good.substr(iend + 4, 4), "IEND");
    std::string claim(8, '\0');
    putBigEndian(claim, 0, 0x61050000u);  // about 1.6 GB
    claim.replace(4, 4, "tEXt");
    claim += "date:modify";
    const struct {
        const char* what;
        std::string bytes;
        bool decodes;
    } cases[] = {
        {"after the picture data", good.substr(0, iend) + claim, true},
        {"after the header", good.substr(0, 33) + claim + good.substr(33), false},
    };
    for (const auto& c : cases) {
        const probe::Growth growth = probe::inChild([&] {
            try {
                return DecodePng(c.bytes).size() == QSize(8, 8) ? 1 : 0;
            } catch (const Failure&) {
                return 0;
            }
        });
        EXPECT_EQ(growth.result, c.decodes ? 1 : 0) << c.what;
        EXPECT_GE(growth.addressKb, 0) << c.what;
        EXPECT_LT(growth.addressKb, 64 << 10) << c.what;
    }
}
#endif

// Gives each test a fresh folder, removed along with the fixture. The two ready-made pictures
// differ in size, so the size of a result tells which one was decoded.
class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        jpeg_ = jpegOf(40, 20);
        png_ = encode(twoColours(30, 10), "PNG");
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
    std::string jpeg_, png_;
};

TEST_F(PictureFiles, ExtensionChoosesTheDecoder) {
    QImage bmpSource = twoColours(12, 6);
    QImage icoSource = twoColours(16, 16);
    const struct {
        const char* name;
        std::string bytes;
        QSize expected;  // invalid: the load fails
    } cases[] = {
        {"a.jpg", jpeg_, {40, 20}},
        {"b.JPG", jpeg_, {40, 20}},
        {"c.Jpeg", jpeg_, {40, 20}},
        {"d.jpeg", jpeg_, {40, 20}},
        {"e.PNG", png_, {30, 10}},
        {"f.bmp", encode(bmpSource, "BMP"), {12, 6}},
        {"g.ICO", encode(icoSource, "ICO"), {16, 16}},
        {"two.dots.jpg", jpeg_, {40, 20}},
        {"h.gif", jpeg_, {}},
        {"noextension", jpeg_, {}},
        {"i.emf", jpeg_, {}},
        {"j.wmf", jpeg_, {}},
        {"k.jpg.txt", jpeg_, {}},
        {"l.", jpeg_, {}},
        {"png-named.jpg", png_, {}},   // the extension decides, not the content
        {"jpeg-named.png", jpeg_, {}},
        {"jpeg-named.bmp", jpeg_, {}},
        {"png-named.ico", png_, {}},
    };
    for (const auto& c : cases) {
        writeFile(path(c.name), c.bytes);
        const std::string ansiPath = ansiOf(path(c.name));
        if (c.expected.isValid()) {
            EXPECT_EQ(LoadPictureByExtension(path(c.name)).size(), c.expected) << c.name;
            continue;
        }
        try {
            LoadPictureByExtension(path(c.name));
            ADD_FAILURE() << c.name << " loaded";
        } catch (const Failure& failure) {
            EXPECT_NE(failure.message().find(ansiPath), std::string::npos) << failure.message();
        }
    }
}

TEST_F(PictureFiles, MissingFileAndFolderFailNamingThePath) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.jpg"));
    for (const QString& name : {QStringLiteral("missing.jpg"), QStringLiteral("folder.jpg")}) {
        const std::string ansiPath = ansiOf(path(name));
        for (auto load : {+[](const QString& p) { LoadPictureByExtension(p); },
                          +[](const QString& p) { LoadPng(p); }}) {
            try {
                load(path(name));
                ADD_FAILURE() << name.toStdString() << " loaded";
            } catch (const Failure& failure) {
                EXPECT_NE(failure.message().find("Cannot open file \"" + ansiPath + "\""),
                          std::string::npos)
                    << failure.message();
            }
        }
    }
}

TEST_F(PictureFiles, ChineseAndKoreanNames) {
    for (const QString& name : {QStringLiteral("背景.jpg"), QStringLiteral("한국어.jpg")}) {
        writeFile(path(name), jpeg_);
        EXPECT_EQ(LoadPictureByExtension(path(name)).size(), QSize(40, 20)) << name.toStdString();
    }
}

TEST_F(PictureFiles, RelativePathCountsFromTheCurrentFolder) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
    writeFile(path("sub/r.jpg"), jpeg_);
    writeFile(path("sub/t.png"), png_);
    // The current folder belongs to the whole process. Results are therefore kept in variables and
    // checked only after it is restored; leaving early would strand later tests in a folder that
    // is about to be deleted.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    QSize jpegSize, pngSize;
    bool outsideFails = false;
    try {
        jpegSize = LoadPictureByExtension("sub/r.jpg").size();
        pngSize = LoadPng("sub/t.png").size();
        QDir::setCurrent(path("sub"));
        // From inside "sub" this means sub/sub/r.jpg, which does not exist, so the load must fail.
        // If one of the earlier loads threw instead, its size would stay invalid and the checks
        // below would show it.
        LoadPictureByExtension("sub/r.jpg");
    } catch (const Failure&) {
        outsideFails = true;
    }
    QDir::setCurrent(before);
    EXPECT_EQ(jpegSize, QSize(40, 20));
    EXPECT_EQ(pngSize, QSize(30, 10));
    EXPECT_TRUE(outsideFails);
}

TEST_F(PictureFiles, FitIntoReachesTheJpegDecoder) {
    writeFile(path("big.jpg"), jpegOf(800, 600));
    EXPECT_EQ(LoadPictureByExtension(path("big.jpg"), QSize(200, 150)).size(),
              QSize(200, 150));
    EXPECT_EQ(LoadPictureByExtension(path("big.jpg"), QSize(201, 150)).size(),
              QSize(400, 300));
}

TEST_F(PictureFiles, LoadPngIgnoresTheName) {
    writeFile(path("tile.jpg"), png_);
    writeFile(path("real.jpg"), jpeg_);
    EXPECT_EQ(LoadPng(path("tile.jpg")).size(), QSize(30, 10));
    try {
        LoadPng(path("real.jpg"));
        ADD_FAILURE() << "a JPEG decoded as PNG";
    } catch (const Failure& failure) {
        EXPECT_NE(failure.message().find(ansiOf(path("real.jpg"))), std::string::npos);
    }
}

}  // namespace

namespace {

// Largest difference of any premultiplied channel, alpha included, between two pictures of
// one size (the colour of a clear pixel does not count).
int largestDifference(const QImage& a, const QImage& b) {
    // Premultiplying turns every clear pixel into four zeros, whatever colour was hidden in it.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The loops run over the size of the first picture, so callers must make sure beforehand that
    // the sizes match.
    int largest = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

// The fuzzers' seeds cover the kinds of file found in the wild (progressive, restart
// markers, CMYK, palette with transparency, 16-bit, interlaced ...): each decodes, and
// looks as Qt's own reader shows it.
TEST(PictureSeeds, DecodeLikeQtsReader) {
    const struct {
        const char* folder;
        // DecodeJpeg also takes a size to fit into, and default arguments are lost through a
        // function pointer; the lambdas give both decoders the same signature.
        QImage (*decode)(const std::string&);
    } kinds[] = {
        {"jpeg", [](const std::string& b) { return DecodeJpeg(b); }},
        {"png", [](const std::string& b) { return DecodePng(b); }},
    };
    for (const auto& kind : kinds) {
        const QDir dir(QStringLiteral(SCOREBOARD_FIXTURES "/../../fuzz/corpus/") + kind.folder);
        // The named seeds; the fuzzers' own finds (named by their hash) need not be pictures.
        const QStringList names = dir.entryList({"*.jpg", "*.png"}, QDir::Files);
        // Without this, a moved or empty folder would let the test pass with nothing decoded.
        EXPECT_GE(names.size(), 5) << kind.folder;
        for (const QString& name : names) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const std::string bytes = file.readAll().toStdString();
            const QImage ours = kind.decode(bytes);
            const QImage qts = QImage::fromData(QByteArray::fromStdString(bytes));
            ASSERT_EQ(ours.size(), qts.size()) << name.toStdString();
            // Readers may round differently when they convert colours or apply alpha, so a
            // difference of 3 steps out of 255 is accepted.
            EXPECT_LE(largestDifference(ours, qts), 3) << name.toStdString();
        }
    }
}

}  // namespace

namespace {

// Refused at the header, before any pixel is allocated.
TEST_F(PictureFiles, HugeClaimedBitmapIsRefused) {
    for (int side : {60000, 20000}) {
        std::string bmp = encode(twoColours(8, 8), "BMP");
        for (int i = 0; i < 4; ++i) {
            bmp[18 + i] = char((side >> (8 * i)) & 0xFF);  // width
            bmp[22 + i] = char((side >> (8 * i)) & 0xFF);  // height
        }
        writeFile(path("huge.bmp"), bmp);
        EXPECT_THROW(LoadPictureByExtension(path("huge.bmp")), Failure) << side;
    }
}

}  // namespace
