#pragma once
// The screen-sized copy of a large JPEG background, kept in the user's cache folder so that a
// start decodes the copy instead of the whole photo. The copy is only ever a shortcut: any
// doubt about it (missing, made from other bytes or for another size, damaged, unreadable, a
// cache that takes no file) decodes the picture itself.
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace media {

// What a copy was made from: the picture file's bytes and the size it was fitted into.
struct PictureCopyKey {
    uint64_t pictureBytes = 0;
    uint64_t pictureChecksum = 0;
    QSize fitInto;
    bool operator==(const PictureCopyKey&) const = default;
};
PictureCopyKey PictureCopyKeyOf(std::string_view pictureBytes, QSize fitInto);

// The one copy of a program folder's background: a file named for the folder in the user's
// cache folder, so that a new picture replaces the old copy instead of adding one.
QString BackgroundCopyPath(const QString& programFolder);

// The copy at `path` when it was made for `key` and holds a picture of `size`; a null
// picture otherwise, also when it is damaged or cannot be read.
QImage ReadPictureCopy(const QString& path, const PictureCopyKey& key, QSize size);
// Writes the copy (through the one replace-file writer, making its folder); false when it
// could not be written.
bool WritePictureCopy(const QString& path, const PictureCopyKey& key, const QImage& picture);

enum class PictureSource { File, Copy };
// Loads a picture as LoadPictureByExtension does. A JPEG that is decoded at a DCT scale to
// fit `fitInto` comes from the copy at `copyPath` when that copy is valid for its bytes and
// this size; otherwise the picture is decoded and its copy written afterwards on a thread of
// its own. `source`, when given, says where the picture came from. Throws Failure as
// LoadPictureByExtension does.
QImage LoadPictureWithCopy(const QString& path, QSize fitInto, const QString& copyPath,
                           PictureSource* source = nullptr);
// Waits until the copies asked for so far are written (or failed).
void FlushPictureCopies();

}  // namespace media
