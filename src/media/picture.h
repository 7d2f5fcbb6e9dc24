#pragma once
// Picture decoding. Every decoder refuses a picture whose claimed size is too large before
// allocating pixels, and fails cleanly on truncated or corrupt data.
#include <QImage>
#include <QSize>
#include <string>
#include <string_view>

namespace media {

// Pictures claiming more than this are refused before any pixel is allocated.
inline constexpr unsigned kMaxPictureSide = 30000;
#ifdef SCOREBOARD_FUZZ_MAX_PICTURE_PIXELS
// The fuzz build refuses far smaller pictures, so that no one input takes long to decode.
inline constexpr unsigned long long kMaxPicturePixels = SCOREBOARD_FUZZ_MAX_PICTURE_PIXELS;
#else
inline constexpr unsigned long long kMaxPicturePixels = 100'000'000;
#endif
inline constexpr long long kMaxPictureFileBytes = 512LL * 1024 * 1024;

// JPEG through libjpeg, as RGB32; when `fitInto` is given and smaller, the largest DCT scale
// (1/2, 1/4, 1/8) whose output still covers it in both directions is used. Throws Failure on
// any error; a file that ends too soon is an error, not a picture with a grey rest.
QImage DecodeJpeg(std::string_view bytes, QSize fitInto = {});
// The size DecodeJpeg gives for these bytes and `fitInto`; an empty size when the header
// cannot be read or claims a picture too large to decode.
QSize JpegDecodedSize(std::string_view bytes, QSize fitInto = {});
// PNG through libpng, with alpha (premultiplied ARGB32), whatever the file's name.
// Throws Failure on any error, a JPEG included.
QImage DecodePng(std::string_view bytes);

// Loads a picture file chosen by its extension in any letter case: jpg and jpeg, png, bmp,
// ico; emf and wmf and anything else fail. The path is used exactly as given; messages show it in cp936.
// Throws Failure with a message that names the file.
QImage LoadPictureByExtension(const QString& path, QSize fitInto = {});
// Whether the path's extension is jpg or jpeg, in any letter case.
bool HasJpegExtension(const QString& path);
// The whole file at the path, for the loaders; throws Failure naming the file.
QByteArray ReadPictureFile(const QString& path);
// The file's bytes decoded as LoadPictureByExtension decodes them. Throws Failure.
QImage DecodePictureFile(const QString& path, const QByteArray& bytes, QSize fitInto = {});
// A new picture for decoded pixels (a large one on huge pages where the system offers them).
QImage NewPictureImage(int width, int height, QImage::Format format);
// A picture built into the program (a resource path such as ":/icon.png"), loaded as
// LoadPictureByExtension does; an empty picture when it cannot be.
QImage LoadBuiltinPicture(const QString& resourcePath, QSize fitInto = {});
// Loads a file and decodes it as PNG whatever its name; `fileBytes`, when given, receives the
// file's contents. Throws Failure.
QImage LoadPng(const QString& path, QByteArray* fileBytes = nullptr);

}  // namespace media
