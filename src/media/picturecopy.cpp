#include "media/picturecopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>

#include "core/ansi.h"
#include "core/fileworker.h"
#include "core/replacefile.h"
#include "media/picture.h"

namespace media {

namespace {

// A checksum of 64 bits that keeps up with reading a photo: four lanes of 64-bit words, each
// step a bijection of its lane, so that any one changed word always changes the result.
class Checksum {
public:
    void add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        total_ += size;
        if (pendingSize_ > 0) {
            const size_t part = std::min(size, kBlock - pendingSize_);
            std::memcpy(pending_ + pendingSize_, bytes, part);
            pendingSize_ += part, bytes += part, size -= part;
            if (pendingSize_ < kBlock) return;
            block(pending_);
            pendingSize_ = 0;
        }
        for (; size >= kBlock; bytes += kBlock, size -= kBlock) block(bytes);
        std::memcpy(pending_, bytes, size);
        pendingSize_ = size;
    }
    uint64_t value() const {
        Checksum last = *this;
        if (last.pendingSize_ > 0) {
            std::memset(last.pending_ + last.pendingSize_, 0, kBlock - last.pendingSize_);
            last.block(last.pending_);
        }
        uint64_t result = total_;
        for (const uint64_t lane : last.lanes_) result = (result ^ lane) * 0x9E3779B97F4A7C15ull;
        return result ^ (result >> 32);
    }

private:
    static constexpr size_t kBlock = 32;
    void block(const unsigned char* bytes) {
        for (int k = 0; k < 4; ++k) {
            uint64_t word;
            std::memcpy(&word, bytes + 8 * k, 8);
            lanes_[k] = (lanes_[k] ^ word) * 0x100000001B3ull;
            lanes_[k] ^= lanes_[k] >> 29;
        }
    }
    uint64_t lanes_[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull, 0x082EFA98EC4E6C89ull};
    unsigned char pending_[kBlock] = {};
    size_t pendingSize_ = 0;
    uint64_t total_ = 0;
};

// The file: this header, little endian, then the picture's RGB32 pixels row by row. The
// checksum covers the header before it and every pixel.
constexpr char kMagic[8] = {'S', 'B', 'C', 'O', 'P', 'Y', '0', '1'};
struct CopyHeader {
    char magic[8];
    uint64_t pictureBytes;
    uint64_t pictureChecksum;
    uint32_t fitWidth, fitHeight;
    uint32_t width, height;
    uint64_t checksum;
};
static_assert(sizeof(CopyHeader) == 48, "no padding in the copy's header");
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the copy is written as it is in memory");
constexpr size_t kChecksumCovers = offsetof(CopyHeader, checksum);

uint64_t checksumOf(const CopyHeader& header, const QImage& picture) {
    Checksum sum;
    sum.add(&header, kChecksumCovers);
    sum.add(picture.constBits(), size_t(picture.sizeInBytes()));
    return sum.value();
}

CopyHeader headerFor(const PictureCopyKey& key, QSize size) {
    CopyHeader header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.pictureBytes = key.pictureBytes;
    header.pictureChecksum = key.pictureChecksum;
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
    Checksum sum;
    sum.add(pictureBytes.data(), pictureBytes.size());
    return {pictureBytes.size(), sum.value(), fitInto};
}

QString BackgroundCopyPath(const QString& programFolder) {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty()) return {};
    const QByteArray folder = QDir::cleanPath(programFolder).toUtf8();
    const QByteArray name = QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(32);
    return cache + "/backgrounds/" + QString::fromLatin1(name) + ".copy";
}

QImage ReadPictureCopy(const QString& path, const PictureCopyKey& key, QSize size) {
    if (path.isEmpty() || size.isEmpty()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const qint64 pixelBytes = qint64(size.width()) * size.height() * 4;
    if (file.size() != qint64(sizeof(CopyHeader)) + pixelBytes) return {};
    CopyHeader header;
    if (file.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header)) return {};
    const CopyHeader expected = headerFor(key, size);
    if (std::memcmp(&header, &expected, kChecksumCovers) != 0) return {};
    QImage picture = NewPictureImage(size.width(), size.height(), QImage::Format_RGB32);
    if (picture.isNull() || picture.bytesPerLine() != qsizetype(size.width()) * 4) return {};
    if (file.read(reinterpret_cast<char*>(picture.bits()), pixelBytes) != pixelBytes) return {};
    if (checksumOf(header, picture) != header.checksum) return {};
    return picture;
}

bool WritePictureCopy(const QString& path, const PictureCopyKey& key, const QImage& picture) {
    if (path.isEmpty() || picture.format() != QImage::Format_RGB32 ||
        picture.bytesPerLine() != qsizetype(picture.width()) * 4)
        return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    const size_t pixelBytes = size_t(picture.sizeInBytes());
    CopyHeader header = headerFor(key, picture.size());
    header.checksum = checksumOf(header, picture);
    std::string bytes(sizeof header + pixelBytes, '\0');
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, picture.constBits(), pixelBytes);
    return core::ReplaceFile(path, bytes);
}

namespace {

// The start of a picture file (enough for a JPEG's header), with the key of the whole file,
// read a piece at a time: the photo is never held whole when its copy is taken instead.
struct PictureScan {
    QByteArray head;
    uint64_t bytes = 0;
    uint64_t checksum = 0;
};

std::optional<PictureScan> scanPicture(const QString& path) {
    constexpr qint64 kPiece = 1 << 20;
    QFile file(path);
    if (QFileInfo(file).isDir() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxPictureFileBytes) return {};
    PictureScan scan;
    scan.head = file.read(kPiece);
    Checksum sum;
    sum.add(scan.head.constData(), size_t(scan.head.size()));
    scan.bytes = uint64_t(scan.head.size());
    QByteArray piece(kPiece, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(piece.data(), kPiece);
        if (got < 0) return {};
        if (got == 0) break;
        sum.add(piece.constData(), size_t(got));
        scan.bytes += uint64_t(got);
    }
    scan.checksum = sum.value();
    return scan;
}

}  // namespace

namespace {

// Whether a copy at `path` says it was made from a file of this length for this size: only
// then is the photo read in pieces to check it.
bool copyMayBeOf(const QString& path, const QFileInfo& picture, QSize fitInto) {
    QFile file(path);
    CopyHeader header;
    if (!picture.isFile() || !file.open(QIODevice::ReadOnly) ||
        file.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header))
        return false;
    return std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.pictureBytes == uint64_t(picture.size()) &&
           header.fitWidth == uint32_t(fitInto.width()) && header.fitHeight == uint32_t(fitInto.height());
}

// Only a JPEG decoded at a DCT scale has a copy: its size then, or an empty size.
QSize scaledSize(std::string_view jpeg, QSize fitInto) {
    const QSize size = JpegDecodedSize(jpeg, fitInto);
    return size == JpegDecodedSize(jpeg) ? QSize() : size;
}

}  // namespace

QImage LoadPictureWithCopy(const QString& path, QSize fitInto, const QString& copyPath,
                           PictureSource* source) {
    if (source) *source = PictureSource::File;
    if (copyPath.isEmpty() || !HasJpegExtension(path)) return LoadPictureByExtension(path, fitInto);
    if (copyMayBeOf(copyPath, QFileInfo(path), fitInto)) {
        if (const std::optional<PictureScan> scan = scanPicture(path)) {
            const QSize size = scaledSize(std::string_view(scan->head.constData(), size_t(scan->head.size())), fitInto);
            QImage picture = ReadPictureCopy(copyPath, {scan->bytes, scan->checksum, fitInto}, size);
            if (!picture.isNull()) {
                if (source) *source = PictureSource::Copy;
                return picture;
            }
        }
    }
    // No copy to take: the photo is read and decoded as without one, and its copy made.
    const QByteArray bytes = ReadPictureFile(path);
    QImage picture = DecodePictureFile(path, bytes, fitInto);
    const std::string_view view(bytes.constData(), size_t(bytes.size()));
    if (const QSize size = scaledSize(view, fitInto); !size.isEmpty() && picture.size() == size) {
        const PictureCopyKey key = PictureCopyKeyOf(view, fitInto);
        copyWriter().post([copyPath, key, picture] { return WritePictureCopy(copyPath, key, picture); }, true);
    }
    return picture;
}

void FlushPictureCopies() { copyWriter().flush(); }

}  // namespace media
