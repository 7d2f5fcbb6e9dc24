// Damaged, foreign and oversized pictures on the real board: the fallback takes over, both
// failing shows the error box over the designed gradient, and nothing crashes or swells.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <functional>

#include "../common/child_probe.h"
#include "badinput_common.h"
#include "board_common.h"
#include "core/failure.h"
#include "media/picture.h"

namespace {

using boardtest::Board;
using boardtest::workedSettings;

// The buffer writes straight into bytes, so the returned string is the complete encoded file.
// EXPECT_TRUE does not end the function: if the encoder for the format is missing, the test is
// marked failed and the caller still gets whatever was written, perhaps nothing.
std::string encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format, 90)) << format;
    return bytes.toStdString();
}

QImage stripes(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    QPainter painter(&image);
    // The remainder keeps the blue part within the 0 to 255 that QColor accepts, whatever the
    // width: x = 260 would give 4.
    for (int x = 0; x < width; x += 4) painter.fillRect(x, 0, 2, height, QColor(20, 200, x % 256, 200));
    return image;
}

// Overwrites width bytes in place, highest byte first, which is the order both JPEG and PNG use
// for sizes. With value 10000 (0x2710) and width 2, the first pass shifts by 8 and stores 0x27,
// the second shifts by 0 and stores 0x10. The string is not grown, so at + width must not pass its
// end.
void putBigEndian(std::string& bytes, size_t at, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + i] = char(value >> (8 * (width - 1 - i)));
}

// The CRC that PNG chunks carry, computed bit by bit without a table: start with all ones, shift
// right, invert at the end.
uint32_t crc32(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= uint8_t(c);
        // 0u - (crc & 1u) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The same small file, its header claiming another size.
std::string jpegClaiming(uint16_t width, uint16_t height) {
    std::string jpeg = encode(stripes(16, 16).convertToFormat(QImage::Format_RGB32), "JPG");
    // FF C0 opens the frame header of a baseline JPEG. After the marker come two bytes of length
    // and one of sample precision, so the height is at offset 5 and the width at offset 7, height
    // first.
    const size_t sof = jpeg.find("\xFF\xC0");
    EXPECT_NE(sof, std::string::npos);
    putBigEndian(jpeg, sof + 5, height, 2);
    putBigEndian(jpeg, sof + 7, width, 2);
    return jpeg;
}

std::string pngClaiming(uint32_t width, uint32_t height) {
    std::string png = encode(stripes(8, 8), "PNG");
    // A PNG starts with 8 signature bytes, then the header chunk: 4 bytes of length, 4 of type, 13
    // of data and 4 of CRC. That puts the width at 16, the height at 20 and the CRC at 29.
    putBigEndian(png, 16, width, 4);
    putBigEndian(png, 20, height, 4);
    // The CRC covers the chunk's type and data, 4 + 13 = 17 bytes from offset 12. It has to be
    // computed after both sizes are written; with a stale CRC the decoder could reject the file
    // for its checksum and the claimed size would go untested.
    putBigEndian(png, 29, crc32(std::string_view(png).substr(12, 17)), 4);
    return png;
}

// A text chunk after the header whose length claims about 1.6 GB.
std::string pngWithGiantChunk() {
    const std::string png = encode(stripes(8, 8), "PNG");
    std::string chunk(8, '\0');
    // 0x61050000 is 1,627,717,632 bytes, while the whole file is tiny, so the claimed length runs
    // far past the end of the data.
    putBigEndian(chunk, 0, 0x61050000u, 4);
    chunk.replace(4, 4, "tEXt");
    // The first 33 bytes are the signature and the complete header chunk (8 + 4 + 4 + 13 + 4), so
    // the false chunk lands on a chunk boundary and the header before it stays valid.
    return png.substr(0, 33) + chunk + "date:modify" + png.substr(33);
}

// The headers of the two metafile formats, for which there is no decoder.
std::string emfHeader() {
    // The fields are little-endian, so a 1 in byte 46, the third byte of the version at 44, reads
    // as 0x10000.
    std::string emf(88, '\0');
    emf[0] = 1;     // the header record
    emf[4] = 88;    // its size
    emf.replace(40, 4, " EMF");
    emf[46] = 1;    // version 0x10000
    return emf;
}
std::string wmfHeader() {
    std::string wmf(40, '\0');
    wmf.replace(0, 4, "\xD7\xCD\xC6\x9A");  // the placeable metafile key
    return wmf;
}

// Inverts every seventh byte from the given offset on. The callers pick an offset that leaves the
// format recognisable: 2 keeps the start marker of a JPEG, 40 keeps the signature and header chunk
// of a PNG, so the damage is met while decoding and not at the first look.
std::string flipped(std::string bytes, size_t from) {
    for (size_t i = from; i < bytes.size(); i += 7) bytes[i] = char(~bytes[i]);
    return bytes;
}

using badinput::Boxes;

// One damaged input. An entry with an empty bytes function writes no file: it becomes a folder
// when its name ends in a slash and is otherwise a file that does not exist.
struct BadPicture {
    const char* what;
    const char* name;  // file name under pic/; a name ending in "/" is made a folder
    std::function<std::string()> bytes;
};

// Built once and shared by the tests of this file, which get a reference that stays valid until
// the program ends. The entries hold functions, so the pictures are encoded only when place() asks
// for them, once per use.
const std::vector<BadPicture>& badPictures() {
    static const std::vector<BadPicture> table = {
        {"empty JPEG", "empty.jpg", [] { return std::string(); }},
        {"truncated JPEG", "cut.jpg",
         [] {
             const std::string j = encode(stripes(200, 120).convertToFormat(QImage::Format_RGB32), "JPG");
             return j.substr(0, j.size() / 2);
         }},
        {"corrupt JPEG", "corrupt.jpg",
         [] { return flipped(encode(stripes(200, 120).convertToFormat(QImage::Format_RGB32), "JPG"), 2); }},
        {"JPEG claiming 60000 x 60000", "huge.jpg", [] { return jpegClaiming(60000, 60000); }},
        {"JPEG claiming 10000 x 10000", "big.jpg", [] { return jpegClaiming(10000, 10000); }},
        {"truncated PNG", "cut.png",
         [] {
             const std::string p = encode(stripes(200, 120), "PNG");
             return p.substr(0, p.size() / 2);
         }},
        {"corrupt PNG", "corrupt.png", [] { return flipped(encode(stripes(200, 120), "PNG"), 40); }},
        {"PNG claiming 1000000 x 1000000", "huge.png", [] { return pngClaiming(1000000, 1000000); }},
        {"PNG claiming 10000 x 10000", "big.png", [] { return pngClaiming(10000, 10000); }},
        {"PNG with a chunk claiming 1.6 GB", "giant.png", [] { return pngWithGiantChunk(); }},
        {"binary garbage named .png", "garbage.png",
         [] {
             std::string g(4096, '\0');
             // A fixed start value makes the garbage the same on every run, so a failure can be
             // repeated.
             uint32_t x = 12345;
             for (char& c : g) c = char((x = x * 1103515245u + 12345u) >> 24);
             return g;
         }},
        {"an EMF picture", "metafile.emf", [] { return emfHeader(); }},
        {"a WMF picture", "metafile.WMF", [] { return wmfHeader(); }},
        {"a folder named .jpg", "folder.jpg/", nullptr},
        {"a folder named .png", "folder.png/", nullptr},
        {"a missing file", "missing.png", nullptr},
    };
    return table;
}

// Puts the bad picture in place (file, folder or nothing) and returns its full path.
std::string place(const guitest::ProgramFolderFixture& folder, const BadPicture& bad, const QString& as = {}) {
    // Without a name in as, the picture gets its own name under pic/. With one, it takes the place
    // of that file, which is how the tests put a bad picture where the fallback is looked for.
    QString name = as.isEmpty() ? QStringLiteral("pic/") + bad.name : as;
    if (name.endsWith('/')) {
        name.chop(1);
        // A file of the same name has to go first, since mkpath cannot make a folder where a file
        // stands.
        folder.remove(name);
        EXPECT_TRUE(QDir().mkpath(folder.file(name)));
    } else if (bad.bytes) {
        folder.writeBytes(name, bad.bytes());
    } else {
        folder.remove(name);
    }
    return core::toAnsi(folder.file(name));
}

// The values are written as they are, so they must already be in the encoding of the settings
// file. The map puts the keys in alphabetical order, not in the order of a worked file.
void writeSettings(const guitest::ProgramFolderFixture& folder, const std::map<std::string, std::string>& values) {
    std::string ini = "[canshu]\r\n";
    for (const auto& [key, value] : values) ini += key + "=" + value + "\r\n";
    folder.writeBytes("opt/opt.ini", ini);
}

// The worked settings in cp936, with one key replaced by bytes.
std::map<std::string, std::string> settingsWith(const char* key, const std::string& value) {
    std::map<std::string, std::string> values;
    for (const auto& [k, v] : workedSettings()) values[k] = boardtest::ansi(v);
    // Set after the loop so that it replaces the worked value, and not passed through ansi(),
    // because place() returns bytes that are already converted.
    values[key] = value;
    return values;
}

QImage referenceBackground() {
    Board board;
    BoardWindow form;
    // QImage shares its pixels by reference count, so the returned picture outlives the window and
    // the board folder that end here.
    return form.background()->picture()->image();
}

TEST(BadPictures, BackgroundFallsBackToTheShippedOne) {
    const QImage shipped = referenceBackground();
    // Two null images compare equal, so without this check a missing shipped picture would let the
    // comparisons below pass.
    ASSERT_FALSE(shipped.isNull());
    for (const BadPicture& bad : badPictures()) {
        SCOPED_TRACE(bad.what);
        Board board;
        // The settings have to be in place before the BoardWindow is made, since its constructor
        // reads them and loads the pictures.
        writeSettings(board.folder, settingsWith("beijing_pic", place(board.folder, bad)));
        Boxes boxes;
        const double cpuBefore = cpuclock::processMs();
        BoardWindow form;
        EXPECT_LT(cpuclock::processMs() - cpuBefore, 5000);
        // A fallback that works is silent: the error box is kept for the case where both pictures
        // fail.
        EXPECT_EQ(boxes.texts(), QStringList());
        EXPECT_EQ(form.background()->picture()->image(), shipped);
        EXPECT_EQ(form.scoring().step(), 1);  // start-up went on to the end
        EXPECT_EQ(form.scoreLabel(1)->text(), "0");
    }
}

TEST(BadPictures, TilePictureFallsBackToTheShippedOne) {
    for (const BadPicture& bad : badPictures()) {
        SCOPED_TRACE(bad.what);
        Board board;
        writeSettings(board.folder, settingsWith("cansaiduibeijing_pic", place(board.folder, bad)));
        const QImage shipped = media::LoadPng(board.folder.file("pic/01.png"));
        Boxes boxes;
        BoardWindow form;
        EXPECT_EQ(boxes.texts(), QStringList());
        for (int slot = 1; slot <= 10; ++slot) {
            ASSERT_TRUE(form.tile(slot)->picture());
            EXPECT_EQ(form.tile(slot)->picture()->image(), shipped);
        }
        // The last slot has its score, so start-up went through all ten after the fallback.
        EXPECT_EQ(form.scoreLabel(10)->text(), "0");
    }
}

// The bad picture both as the chosen one and in the fallback's place.
TEST(BadPictures, BothBackgroundsBadShowTheErrorBoxOverTheDesignedGradient) {
    for (const BadPicture& bad : badPictures()) {
        // Only the entries with a .jpg name are used, the folder among them; the PNG, metafile and
        // missing-file entries are skipped.
        if (std::string_view(bad.name).find(".jpg") == std::string_view::npos) continue;
        SCOPED_TRACE(bad.what);
        auto values = workedSettings();
        // The chosen picture and the fallback are the same file here, so a single bad picture
        // makes both attempts fail.
        values["beijing_pic"] = "pic/背景.jpg";
        Board board(values);
        // The trailing slash is carried over from the entry's name, so that the folder entry
        // becomes a folder under the fallback's name too.
        place(board.folder, bad, QStringLiteral("pic/背景.jpg") + (QString(bad.name).endsWith('/') ? "/" : ""));
        Boxes boxes;
        BoardWindow form;
        // An ASSERT, because the next lines read element 0 and would go out of range without a
        // box.
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_EQ(boxes.shown()[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("背景.jpg"))) << boxes.texts()[0].toStdString();
        // The designed picture is a tall gradient; nothing after the fallback ran.
        const QImage designed = form.background()->picture()->image();
        EXPECT_GT(designed.height(), designed.width());
        for (int slot = 1; slot <= 10; ++slot) EXPECT_FALSE(form.tile(slot)->picture());
        EXPECT_EQ(form.titleLabel()->text(), "");
        boardtest::showWhole(form);
        const QImage shown = form.grab().toImage();
        const QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
        EXPECT_GT(centre.red(), centre.blue()) << "an orange gradient, not an empty window";
    }
}

// Unlike the background test this one runs the whole table, so JPEG and metafile bytes also end up
// under the name 01.png. For the missing-file entry place() removes 01.png itself.
TEST(BadPictures, BothTilePicturesBadShowTheErrorBoxAndLeaveTilesEmpty) {
    for (const BadPicture& bad : badPictures()) {
        SCOPED_TRACE(bad.what);
        auto values = workedSettings();
        values["cansaiduibeijing_pic"] = "pic/01.png";
        Board board(values);
        place(board.folder, bad, QStringLiteral("pic/01.png") + (QString(bad.name).endsWith('/') ? "/" : ""));
        Boxes boxes;
        BoardWindow form;
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_EQ(boxes.shown()[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("01.png"))) << boxes.texts()[0].toStdString();
        // The background is untouched in this test and still loads, so only the tiles stay without
        // a picture.
        EXPECT_TRUE(form.background()->picture());
        for (int slot = 1; slot <= 10; ++slot) EXPECT_FALSE(form.tile(slot)->picture());
        boardtest::showWhole(form);  // draws without a picture
    }
}

// The address sanitizer keeps one byte of shadow, which it touches, for each eight allocated.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kShadowShare = 1.0 / 8;
#else
constexpr double kShadowShare = 0;
#endif

// Decoding in a child, so that its own peaks can be read: a file that claims a huge picture
// fails at once, having touched little memory, and never tries to allocate gigabytes.
TEST(BadPictures, HugeClaimsFailFastWithoutSwelling) {
    // The JPEG of 30000 x 3333 claims 99,990,000 pixels and the 10000 x 10000 pictures exactly 100
    // million, so these reach the largest allowed size without passing it, while 60000 x 60000
    // claims 3.6 thousand million.
    const struct {
        const char* what;
        std::string bytes;
        bool png;
    } cases[] = {
        {"JPEG claiming 60000 x 60000", jpegClaiming(60000, 60000), false},
        {"JPEG claiming 30000 x 3333", jpegClaiming(30000, 3333), false},
        {"JPEG claiming 10000 x 10000", jpegClaiming(10000, 10000), false},
        {"PNG claiming 1000000 x 1000000", pngClaiming(1000000, 1000000), true},
        {"PNG claiming 10000 x 10000", pngClaiming(10000, 10000), true},
        {"PNG with a chunk claiming 1.6 GB", pngWithGiantChunk(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The child returns 0 only when the decoder threw core::Failure; a decode that succeeds
        // returns 1 and fails the check below.
        const probe::Growth growth = probe::inChild([&] {
            try {
                if (c.png) media::DecodePng(c.bytes);
                else media::DecodeJpeg(c.bytes, QSize(1920, 1080));
                return 1;
            } catch (const core::Failure&) {
                return 0;
            }
        });
        EXPECT_EQ(growth.result, 0);
        // A negative reading would slip under the upper limit, so the lower bound is checked as
        // well, here and for the resident memory.
        EXPECT_GE(growth.cpuMs, 0);
        EXPECT_LT(growth.cpuMs, 2000);
        EXPECT_GE(growth.residentKb, 0);
        // The limit is 32 MiB in KiB. Under the address sanitizer an eighth of the address space
        // growth is added, since the shadow bytes for a large allocation count as touched memory
        // even when the allocation itself is not.
        EXPECT_LT(growth.residentKb, (32 << 10) + kShadowShare * growth.addressKb);
        // What a picture of the largest allowed size needs, and no more: 100 million pixels.
        EXPECT_LE(growth.addressKb, (400 << 10) + (64 << 10));
        std::printf("%-34s %7.1f ms CPU, peak resident +%lld KiB, peak address space +%lld KiB\n", c.what,
                    growth.cpuMs, growth.residentKb, growth.addressKb);
    }
}

}  // namespace
