// The picture box: stretching, the per-size cache and blending.
#include <gtest/gtest.h>

#include <QPainter>

#include "board_common.h"

using widgets::Picture;
using widgets::PictureBox;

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

TEST(PictureBox, CopiesStretchedAheadAreTheOnesDrawn) {
    QImage source(384, 524, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) source.setPixelColor(x, y, QColor(x % 256, y % 256, (x * y) % 256, 255));
    const QImage expected = std::make_shared<Picture>(source)->stretched(QSize(192, 262)).toImage();
    auto ahead = std::make_shared<Picture>(source);
    ahead->stretchInBackground(QSize(192, 262));
    ahead->stretchInBackground(QSize(192, 262));  // asked twice, made once
    EXPECT_EQ(ahead->stretchedIfMade(QSize(192, 262)), nullptr);  // not taken before it is drawn
    EXPECT_EQ(ahead->stretched(QSize(192, 262)).toImage(), expected);
    EXPECT_EQ(ahead->stretched(QSize(100, 100)).size(), QSize(100, 100));  // other sizes made as before
}

TEST(PictureBox, LargePictureIsSmoothedOffTheWindowThread) {
    QImage source(1600, 1000, QImage::Format_RGB32);
    source.fill(QColor(10, 200, 30));
    auto picture = std::make_shared<Picture>(source);
    QWidget parent;
    parent.resize(400, 300);
    auto* box = new PictureBox(&parent);
    box->setGeometry(0, 0, 400, 300);
    box->setPicture(picture);
    parent.show();
    ASSERT_TRUE(guitest::waitFor([&] { return picture->stretchedIfMade(QSize(400, 300)) != nullptr; }));
    EXPECT_EQ(parent.grab().toImage().pixelColor(200, 150), QColor(10, 200, 30));
}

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
