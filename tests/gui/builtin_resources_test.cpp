// The pictures built into the program reach every executable that links the board.
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include "media/picture.h"

TEST(BuiltinResources, DesignedBackgroundIsTheLargeJpeg) {
    QFile file(":/designed_background.jpg");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("\xFF\xD8\xFF"));
    QImageReader reader(":/designed_background.jpg");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), QSize(2563, 3142));
    // Lighter towards the centre, orange at the edge.
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    const QColor corner = image.pixelColor(4, 4);
    EXPECT_GT(centre.lightness(), corner.lightness() + 30);
    EXPECT_GT(corner.red(), corner.blue() + 100);
}

TEST(BuiltinResources, IconIs128SquareWithAlpha) {
    QImageReader reader(":/icon.png");
    const QImage icon = reader.read();
    ASSERT_FALSE(icon.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(icon.size(), QSize(128, 128));
    EXPECT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);         // transparent corner
    EXPECT_EQ(qAlpha(icon.pixel(64, 64)), 255);     // opaque middle
}

// What the board and the program's icon take: the program's own decoders, scaled to the screen.
TEST(BuiltinResources, LoadBuiltinPictureDecodesThemAndGivesNothingForAMissingOne) {
    const QImage full = media::LoadBuiltinPicture(":/designed_background.jpg");
    EXPECT_EQ(full.size(), QSize(2563, 3142));
    EXPECT_EQ(media::LoadBuiltinPicture(":/designed_background.jpg", QSize(640, 480)).size(), QSize(641, 786));
    const QImage icon = media::LoadBuiltinPicture(":/icon.png");
    EXPECT_EQ(icon.size(), QSize(128, 128));
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(64, 64)), 255);
    EXPECT_TRUE(media::LoadBuiltinPicture(":/missing.png").isNull());
    EXPECT_TRUE(media::LoadBuiltinPicture(":/icon.gif").isNull());
}
