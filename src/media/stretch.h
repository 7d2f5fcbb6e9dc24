#pragma once
// A picture stretched to a size, smoothly and without keeping its aspect.
#include <QImage>
#include <QSize>

namespace media {

// Shrinking (no side larger than the source's) averages the source pixels each target pixel
// covers, on this thread: Qt's smooth scaling hands a picture of more than 65536 pixels to its
// thread pool, whose threads cost more to start than a small picture costs to shrink.
// Enlarging, and pictures other than RGB32 and premultiplied ARGB32, go to Qt's smooth scaling.
// A null picture or an empty size gives a null picture.
QImage Stretched(const QImage& source, QSize size);

}  // namespace media
