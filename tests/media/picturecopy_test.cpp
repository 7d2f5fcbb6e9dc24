/*
 * Checks that a photo decoded at a reduced scale leaves a copy on disk, and that later loads take
 * that copy only when it matches the photo's bytes and the screen size. PictureCopy tests start
 * from a fresh temporary folder holding an 800 x 600 JPEG and a reference decode made without a
 * copy. Many then call makeCopy(), change the copy, the photo or the screen, and load again. The
 * picture is compared with a plain decode, and PictureSource tells whether it came from the photo
 * or the copy. The last test checks the choice of the copy's path alone.
 */
#include "media/picturecopy.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <string>

#include "core/ansi.h"
#include "core/failure.h"
#include "media/picture.h"

namespace {

using media::LoadPictureWithCopy;
using media::PictureSource;

// A picture with a gradient and an edge, so that a wrong scale or a wrong copy shows.
QImage drawing(int width, int height, QColor edge) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    QPainter painter(&image);
    painter.fillRect(width / 3, height / 3, width / 3, height / 3, edge);
    return image;
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. JPEG is lossy, so
// tests compare loads with a decode of these bytes, not with the drawing itself.
QByteArray jpegOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPG", 90));
    return bytes;
}

// A failed ASSERT here leaves only this function; the calling test runs on, already marked as
// failed.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// An unreadable file and an empty one both give an empty array, so tests that care about existence
// ask QFile::exists instead.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// 800 x 600 fitted into 200 x 150 decodes at 1/4.
const QSize kScreen(200, 150);

class PictureCopy : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        photo_ = dir_.filePath("photo.jpg");
        // Neither cache nor backgrounds exists yet: the first load has to make the folders for
        // makeCopy() to find its file.
        copy_ = dir_.filePath("cache/backgrounds/folder.copy");
        writeFile(photo_, jpegOf(drawing(800, 600, Qt::red)));
        // The reference for later comparisons, decoded without touching copy_.
        decoded_ = media::LoadPictureByExtension(photo_, kScreen);
        ASSERT_EQ(decoded_.size(), QSize(200, 150));
    }
    QImage load(PictureSource* source, QSize fitInto = kScreen) {
        if (source) *source = PictureSource(-1);  // neither: the load must say
        QImage image = LoadPictureWithCopy(photo_, fitInto, copy_, source);
        // Flushed after each load, so that neither a look at copy_ nor the next load can run ahead
        // of a copy still being written.
        media::FlushPictureCopies();
        return image;
    }
    // The first load decodes the photo and leaves its copy.
    void makeCopy() {
        // Needs copy_ to hold no matching copy beforehand, or the source would be Copy and the
        // check for File would fail.
        PictureSource source{};
        ASSERT_EQ(load(&source), decoded_);
        ASSERT_EQ(source, PictureSource::File);
        ASSERT_TRUE(QFile::exists(copy_));
    }
    QTemporaryDir dir_;
    QString photo_, copy_;
    QImage decoded_;
};

TEST_F(PictureCopy, LaterLoadsComeFromTheCopy) {
    makeCopy();
    PictureSource source{};
    EXPECT_EQ(load(&source), decoded_);
    EXPECT_EQ(source, PictureSource::Copy);
    // What is shown is the copy's picture, not a decode that happens to look the same.
    const QImage other = drawing(200, 150, Qt::green);
    // The green picture is stored under the real photo's key, so the load accepts it although its
    // pixels differ from the photo's.
    ASSERT_TRUE(media::WritePictureCopy(copy_, media::PictureCopyKeyOf(readFile(photo_).toStdString(), kScreen), other));
    EXPECT_EQ(load(&source), other);
    EXPECT_EQ(source, PictureSource::Copy);
}

// A photo of several megabytes is read in pieces to find its copy: the same key as its bytes'.
TEST_F(PictureCopy, LargePhotoFindsTheCopyMadeForItsBytes) {
    QImage noisy(1201, 1001, QImage::Format_RGB32);
    // The fixed seed gives the same noise on each run. Noise compresses badly, which takes the
    // JPEG past the 2 << 20 = 2097152 bytes checked below.
    QRandomGenerator random(7);
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x) noisy.setPixel(x, y, random.generate() | 0xFF000000u);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(noisy.save(&buffer, "JPG", 100));
    jpeg += QByteArray(5, '\0');  // past the end marker: the pieces do not end on a checksum block
    ASSERT_GT(jpeg.size(), 2 << 20);
    writeFile(photo_, jpeg);
    const QSize size = media::JpegDecodedSize(jpeg.toStdString(), kScreen);
    // Decoded at 1/4 with fractions rounded up: 1201 / 4 = 300.25 gives 301, and 1001 / 4 = 250.25
    // gives 251. At 1/8 the width would be 151, too small for the screen's 200.
    ASSERT_EQ(size, QSize(301, 251));
    const QImage marked = drawing(size.width(), size.height(), Qt::green);
    ASSERT_TRUE(media::WritePictureCopy(copy_, media::PictureCopyKeyOf(jpeg.toStdString(), kScreen), marked));
    PictureSource source{};
    EXPECT_EQ(load(&source), marked);
    EXPECT_EQ(source, PictureSource::Copy);
    // The length stays the same, so only the photo's content can tell that the marked copy no
    // longer belongs to it.
    jpeg[jpeg.size() / 2 + 3] = char(jpeg[jpeg.size() / 2 + 3] ^ 0x04);  // one bit of the photo
    writeFile(photo_, jpeg);
    const QImage image = load(&source);
    EXPECT_EQ(source, PictureSource::File);
    EXPECT_NE(image, marked);
}

TEST_F(PictureCopy, DoubtfulCopyIsIgnoredAndReplaced) {
    const struct {
        const char* what;
        std::function<void(const QString& copy, const QString& photo)> spoil;
    } cases[] = {
        {"missing", [](const QString& copy, const QString&) { QFile::remove(copy); }},
        {"a pixel changed",
         [](const QString& copy, const QString&) {
             QByteArray bytes = readFile(copy);
             bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
             writeFile(copy, bytes);
         }},
        {"the size it was made for changed",
         [](const QString& copy, const QString&) {
             QByteArray bytes = readFile(copy);
             // This offset, 40 in the next case and the 48 bytes kept further down follow the
             // layout of the copy's header; a change of that layout has to be carried over here.
             bytes[24] = char(bytes[24] ^ 0x40);
             writeFile(copy, bytes);
         }},
        {"its checksum changed",
         [](const QString& copy, const QString&) {
             QByteArray bytes = readFile(copy);
             bytes[40] = char(bytes[40] ^ 0x01);
             writeFile(copy, bytes);
         }},
        {"truncated by a byte", [](const QString& copy, const QString&) { writeFile(copy, readFile(copy).chopped(1)); }},
        {"truncated to its header", [](const QString& copy, const QString&) { writeFile(copy, readFile(copy).left(48)); }},
        {"empty", [](const QString& copy, const QString&) { writeFile(copy, {}); }},
        {"a folder in its place",
         [](const QString& copy, const QString&) {
             QFile::remove(copy);
             QDir().mkpath(copy);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left a folder or a file at copy_. Each of these two calls
        // removes one kind and does nothing to the other, so that makeCopy() starts without a
        // copy.
        QDir(copy_).removeRecursively();
        QFile::remove(copy_);
        makeCopy();
        c.spoil(copy_, photo_);
        PictureSource source{};
        EXPECT_EQ(load(&source), decoded_);
        EXPECT_EQ(source, PictureSource::File);
        if (QFileInfo(copy_).isFile()) {  // written again: the next load takes it
            EXPECT_EQ(load(&source), decoded_);
            EXPECT_EQ(source, PictureSource::Copy);
        }
    }
}

TEST_F(PictureCopy, CopyOfAnotherPictureIsIgnored) {
    makeCopy();
    // Another photo of the same size at the same name.
    writeFile(photo_, jpegOf(drawing(800, 600, Qt::blue)));
    const QImage blue = media::LoadPictureByExtension(photo_, kScreen);
    PictureSource source{};
    // The first load turns down the red photo's copy and decodes; the second shows that a copy of
    // the blue photo has taken its place.
    EXPECT_EQ(load(&source), blue);
    EXPECT_EQ(source, PictureSource::File);
    EXPECT_EQ(load(&source), blue);
    EXPECT_EQ(source, PictureSource::Copy);
}

TEST_F(PictureCopy, CopyForAnotherScreenIsIgnored) {
    makeCopy();
    // For 300 x 200 the photo is decoded at 1/2, since 1/4 would give 200 x 150, narrower than
    // 300. For 190 x 150 the scale stays 1/4, yet the photo is decoded again because the screen
    // size is part of the key.
    const struct {
        QSize screen, decoded;
    } cases[] = {
        {{300, 200}, {400, 300}},  // another scale
        {{190, 150}, {200, 150}},  // the same scale, another screen
    };
    for (const auto& c : cases) {
        PictureSource source{};
        const QImage image = load(&source, c.screen);
        EXPECT_EQ(image.size(), c.decoded);
        EXPECT_EQ(image, media::LoadPictureByExtension(photo_, c.screen));
        EXPECT_EQ(source, PictureSource::File);
    }
}

TEST_F(PictureCopy, UnwritableCacheStillShowsThePicture) {
    const struct {
        const char* what;
        std::function<QString(const QString& dir)> copyPath;
    } cases[] = {
        // A file stands where the cache's folder would be made (refused to root as well).
        {"folder cannot be made",
         [](const QString& dir) {
             // A plain file cannot hold subfolders, so making the path below it fails whatever the
             // permissions are.
             writeFile(dir + "/blocked", "x");
             return dir + "/blocked/backgrounds/folder.copy";
         }},
        {"read-only copy of another picture",
         [](const QString& dir) {
             const QString path = dir + "/readonly.copy";
             writeFile(path, "not a copy");
             QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
             return path;
         }},
        {"no cache folder at all", [](const QString&) { return QString(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        copy_ = c.copyPath(dir_.path());
        // The second round has to decode again, as the first could store nothing to load from.
        for (int round = 0; round < 2; ++round) {
            PictureSource source{};
            EXPECT_EQ(load(&source), decoded_);
            EXPECT_EQ(source, PictureSource::File);
        }
    }
}

TEST_F(PictureCopy, OnlyAPictureDecodedAtAScaleGetsACopy) {
    // Halving 300 x 200 gives 150 x 100, and halving 800 x 200 gives 400 x 100: both fall short of
    // 200 x 150, so these JPEGs are decoded at full size. The PNG is large enough but is not a
    // JPEG.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"small.jpg", jpegOf(drawing(300, 200, Qt::red))},  // less than twice the screen
        {"wide.jpg", jpegOf(drawing(800, 200, Qt::red))},   // twice in one direction only
        {"photo.png", [] {
             QByteArray bytes;
             QBuffer buffer(&bytes);
             buffer.open(QIODevice::WriteOnly);
             drawing(800, 600, Qt::red).save(&buffer, "PNG");
             return bytes;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir_.filePath(c.name);
        writeFile(path, c.bytes);
        // Starts as Copy, so the check for File passes only if the load sets it.
        PictureSource source = PictureSource::Copy;
        // Called directly because load() reads photo_, while each case has a path of its own.
        const QImage image = LoadPictureWithCopy(path, kScreen, copy_, &source);
        media::FlushPictureCopies();
        EXPECT_EQ(image, media::LoadPictureByExtension(path, kScreen));
        EXPECT_EQ(source, PictureSource::File);
        EXPECT_FALSE(QFile::exists(copy_));
    }
}

// A photo that cannot be decoded fails as it does without a copy, and leaves none.
TEST_F(PictureCopy, UndecodablePhotoFailsAsBefore) {
    QByteArray huge = readFile(photo_);
    // FF C0 opens the JPEG frame header. Two marker bytes, two of length and one of precision come
    // before the height, which is therefore at +5 and +6, high byte first: 0x75 * 256 + 0x31 =
    // 30001.
    const qsizetype sof = huge.indexOf("\xFF\xC0");
    ASSERT_GE(sof, 0);
    huge[sof + 5] = char(0x75), huge[sof + 6] = char(0x31);  // 30001 high
    // The whole table is built before the loop overwrites photo_, so the truncated case is cut
    // from the intact photo.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"claims a size too large", huge},
        {"truncated", readFile(photo_).left(readFile(photo_).size() * 2 / 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(photo_, c.bytes);
        std::string without, with;
        try {
            media::LoadPictureByExtension(photo_, kScreen);
        } catch (const core::Failure& failure) {
            without = failure.message();
        }
        try {
            LoadPictureWithCopy(photo_, kScreen, copy_);
        } catch (const core::Failure& failure) {
            with = failure.message();
        }
        media::FlushPictureCopies();
        // An empty message means that nothing was thrown. Without this check, two loads that both
        // succeeded would pass as equal.
        EXPECT_FALSE(without.empty());
        EXPECT_EQ(with, without);
        EXPECT_FALSE(QFile::exists(copy_));
    }
}

TEST(BackgroundCopyPath, OneFilePerProgramFolderInTheUsersCache) {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // A trailing slash must not change the path, while a folder whose name merely begins with the
    // same characters must get another one.
    const QString a = media::BackgroundCopyPath(QStringLiteral("/srv/比赛/记分牌/"));
    EXPECT_TRUE(a.startsWith(cache + "/")) << a.toStdString();
    EXPECT_EQ(a, media::BackgroundCopyPath(QStringLiteral("/srv/比赛/记分牌")));
    EXPECT_NE(a, media::BackgroundCopyPath(QStringLiteral("/srv/比赛/记分牌2/")));
}

}  // namespace
