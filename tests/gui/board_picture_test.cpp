// The picture box: stretching, the per-size cache and blending.
#include <gtest/gtest.h>

#include <QPainter>

#include "board_common.h"
#include "media/stretch.h"

using widgets::Picture;
using widgets::PictureBox;

// Equal cache keys mean the same pixel data was handed out, not merely an equal picture. The
// request for 8 by 8 in between shows that the cache holds more than the latest size. A size with
// no area gives a null result.
TEST(PictureBox, StretchesOncePerSize) {
    QImage source(40, 20, QImage::Format_RGB32);
    source.fill(Qt::red);
    auto picture = std::make_shared<Picture>(source);
    const qint64 first = picture->stretched(QSize(80, 10)).cacheKey();
    picture->stretched(QSize(8, 8));
    EXPECT_EQ(picture->stretched(QSize(80, 10)).cacheKey(), first);
    EXPECT_EQ(picture->stretched(QSize(80, 10)).size(), QSize(80, 10));
    EXPECT_TRUE(picture->stretched(QSize(0, 10)).isNull());
}

// The first frame shows a large picture drawn quickly; the frames after it the smoothed copy.
TEST(PictureBox, LargePictureIsSmoothedOnceTheFrameIsOut) {
    // The fast-changing pattern makes a quickly scaled copy differ from a smoothed one, so the
    // final comparison can tell which was drawn; a plain colour would look the same either way.
    QImage source(1600, 1000, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) source.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 3) & 0xFF, (x ^ y) & 0xFF));
    auto picture = std::make_shared<Picture>(source);
    const QImage smooth = media::Stretched(source, QSize(400, 300));
    QWidget parent;
    parent.resize(400, 300);
    auto* box = new PictureBox(&parent);
    box->setGeometry(0, 0, 400, 300);
    box->setPicture(picture);
    parent.show();
    // stretchedIfMade() returns null until the copy exists and does not make it, so the wait
    // leaves the work to the box.
    ASSERT_TRUE(guitest::waitFor([&] { return picture->stretchedIfMade(QSize(400, 300)) != nullptr; }));
    // Lets a repaint posted along with the new copy run before the window is grabbed.
    QCoreApplication::processEvents();
    EXPECT_EQ(parent.grab().toImage().convertToFormat(QImage::Format_RGB32), smooth);
}

// Red at alpha 128 over blue keeps 128 of red and lets through 255 - 128 = 127 of blue; the
// tolerance of 3 allows for rounding.
TEST(PictureBox, BlendsAlphaOverWhatLiesBehind) {
    QWidget parent;
    parent.resize(20, 20);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0, 0, 255));
    parent.setPalette(palette);
    parent.setAutoFillBackground(true);
    QImage half(10, 10, QImage::Format_ARGB32_Premultiplied);
    half.fill(QColor(255, 0, 0, 128));
    auto* box = new PictureBox(&parent);
    box->setGeometry(0, 0, 20, 20);
    box->setPicture(std::make_shared<Picture>(half));
    parent.show();
    const QColor c = parent.grab().toImage().pixelColor(10, 10);
    EXPECT_NEAR(c.red(), 128, 3);
    EXPECT_NEAR(c.blue(), 127, 3);
}

// A picture kept only at its boxes' sizes lets its decoded image go, and decodes it again,
// once, when another size is asked for.
TEST(PictureBox, KeptOnlyStretchedDecodesAgainForANewSize) {
    QImage source(60, 40, QImage::Format_ARGB32_Premultiplied);
    // The fill writes the raw pixel value, so the colour has to be premultiplied first to suit the
    // image format.
    source.fill(qPremultiply(qRgba(200, 100, 50, 128)));
    int decodes = 0;
    Picture picture(source, [&] {
        ++decodes;
        return source;
    });
    // Both copies are made here from the image still in memory, before it is let go, so the
    // decoder is not called.
    picture.keepOnlyStretched({QSize(30, 20), QSize(15, 10)});
    EXPECT_EQ(decodes, 0);
    EXPECT_TRUE(picture.hasAlpha());
    ASSERT_NE(picture.stretchedIfMade(QSize(30, 20)), nullptr);
    EXPECT_EQ(picture.stretchedIfMade(QSize(30, 20))->toImage(), media::Stretched(source, QSize(30, 20)));
    EXPECT_EQ(decodes, 0) << "a kept size needed the decoded picture";
    EXPECT_EQ(picture.stretched(QSize(20, 10)).toImage(), media::Stretched(source, QSize(20, 10)));
    // A second new size right after the first must reuse the image just decoded, so the count
    // stays at one.
    picture.stretched(QSize(10, 5));
    EXPECT_EQ(decodes, 1);

    // One that cannot be decoded again keeps its image.
    Picture plain(source);
    // Without a decoder the image cannot be recovered, so letting it go would lose every other
    // size.
    plain.keepOnlyStretched({QSize(30, 20)});
    EXPECT_EQ(plain.image(), source);
}
