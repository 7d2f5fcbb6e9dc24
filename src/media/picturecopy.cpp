#include "media/picturecopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <zlib.h>

#include "core/ansi.h"
#include "core/failure.h"
#include "core/fileworker.h"
#include "core/replacefile.h"
#include "media/picture.h"

namespace media {

namespace {

// The file: this header, little endian, then the picture's RGB32 pixels row by row. The
// checksum covers the header before it and every pixel.
constexpr char kMagic[8] = {'S', 'B', 'C', 'O', 'P', 'Y', '0', '1'};
struct CopyHeader {
    char magic[8];
    uint64_t pictureBytes;
    uint32_t pictureCrc;
    uint32_t fitWidth, fitHeight;
    uint32_t width, height;
    uint32_t crc;
};
static_assert(sizeof(CopyHeader) == 40, "no padding in the copy's header");
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the copy is written as it is in memory");
constexpr size_t kCrcCovers = offsetof(CopyHeader, crc);

uint32_t crcOf(uint32_t crc, const void* data, size_t size) {
    const auto* bytes = static_cast<const Bytef*>(data);
    while (size > 0) {
        const uInt part = uInt(std::min<size_t>(size, 1u << 30));
        crc = uint32_t(crc32(crc, bytes, part));
        bytes += part;
        size -= part;
    }
    return crc;
}

CopyHeader headerFor(const PictureCopyKey& key, QSize size) {
    CopyHeader header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.pictureBytes = key.pictureBytes;
    header.pictureCrc = key.pictureCrc;
    header.fitWidth = uint32_t(key.fitInto.width());
    header.fitHeight = uint32_t(key.fitInto.height());
    header.width = uint32_t(size.width());
    header.height = uint32_t(size.height());
    return header;
}

// One thread for the copies' writes: a copy is a cache, the start does not wait for the disk.
core::FileWorker& copyWriter() {
    static core::FileWorker worker;
    return worker;
}

}  // namespace

PictureCopyKey PictureCopyKeyOf(std::string_view pictureBytes, QSize fitInto) {
    return {pictureBytes.size(), crcOf(0, pictureBytes.data(), pictureBytes.size()), fitInto};
}

QString BackgroundCopyPath(const std::string& ansiProgramFolder) {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty()) return {};
    const QByteArray folder = QDir::cleanPath(core::fromAnsi(ansiProgramFolder)).toUtf8();
    const QByteArray name = QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(32);
    return cache + "/backgrounds/" + QString::fromLatin1(name) + ".copy";
}

namespace {

// A copy whose header says it was made for `key` at `size`, open with its pixels next.
bool openMatchingCopy(QFile& file, const PictureCopyKey& key, QSize size, CopyHeader* header) {
    if (file.fileName().isEmpty() || size.isEmpty() || !file.open(QIODevice::ReadOnly)) return false;
    const qint64 pixelBytes = qint64(size.width()) * size.height() * 4;
    if (file.size() != qint64(sizeof(CopyHeader)) + pixelBytes) return false;
    if (file.read(reinterpret_cast<char*>(header), sizeof *header) != qint64(sizeof *header)) return false;
    const CopyHeader expected = headerFor(key, size);
    return std::memcmp(header, &expected, kCrcCovers) == 0;
}

QImage readCopyPixels(QFile& file, const CopyHeader& header, QSize size) {
    QImage picture = NewPictureImage(size.width(), size.height(), QImage::Format_RGB32);
    const qint64 pixelBytes = qint64(size.width()) * size.height() * 4;
    if (picture.isNull() || picture.bytesPerLine() != qsizetype(size.width()) * 4) return {};
    if (file.read(reinterpret_cast<char*>(picture.bits()), pixelBytes) != pixelBytes) return {};
    if (crcOf(crcOf(0, &header, kCrcCovers), picture.constBits(), size_t(pixelBytes)) != header.crc) return {};
    return picture;
}

}  // namespace

QImage ReadPictureCopy(const QString& path, const PictureCopyKey& key, QSize size) {
    QFile file(path);
    CopyHeader header;
    if (!openMatchingCopy(file, key, size, &header)) return {};
    return readCopyPixels(file, header, size);
}

bool WritePictureCopy(const QString& path, const PictureCopyKey& key, const QImage& picture) {
    if (path.isEmpty() || picture.format() != QImage::Format_RGB32 ||
        picture.bytesPerLine() != qsizetype(picture.width()) * 4)
        return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    const size_t pixelBytes = size_t(picture.sizeInBytes());
    CopyHeader header = headerFor(key, picture.size());
    header.crc = crcOf(crcOf(0, &header, kCrcCovers), picture.constBits(), pixelBytes);
    std::string bytes(sizeof header + pixelBytes, '\0');
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, picture.constBits(), pixelBytes);
    return core::ReplaceFile(path, bytes);
}

QImage LoadPictureWithCopy(const std::string& ansiPath, QSize fitInto, const QString& copyPath,
                           PictureSource* source) {
    if (source) *source = PictureSource::File;
    if (copyPath.isEmpty() || !HasJpegExtension(ansiPath)) return LoadPictureByExtension(ansiPath, fitInto);
    QByteArray bytes = ReadPictureFile(ansiPath);
    const std::string_view view(bytes.constData(), size_t(bytes.size()));
    // Only a picture decoded at a DCT scale is worth a copy; anything else, a picture that
    // cannot be decoded included, goes the ordinary way.
    const QSize size = JpegDecodedSize(view, fitInto);
    if (size.isEmpty() || size == JpegDecodedSize(view)) return DecodePictureFile(ansiPath, bytes, fitInto);

    const PictureCopyKey key = PictureCopyKeyOf(view, fitInto);
    QFile copy(copyPath);
    CopyHeader header;
    if (openMatchingCopy(copy, key, size, &header)) {
        // The photo's bytes go before the copy's pixels come, so that the two are never held at once.
        bytes = QByteArray();
        QImage picture = readCopyPixels(copy, header, size);
        if (!picture.isNull()) {
            if (source) *source = PictureSource::Copy;
            return picture;
        }
        bytes = ReadPictureFile(ansiPath);
        if (PictureCopyKeyOf(std::string_view(bytes.constData(), size_t(bytes.size())), fitInto) != key)
            return DecodePictureFile(ansiPath, bytes, fitInto);  // the file changed meanwhile
    }
    copy.close();
    QImage picture = DecodePictureFile(ansiPath, bytes, fitInto);
    copyWriter().post([copyPath, key, picture] { return WritePictureCopy(copyPath, key, picture); }, true);
    return picture;
}

void FlushPictureCopies() { copyWriter().flush(); }

}  // namespace media
