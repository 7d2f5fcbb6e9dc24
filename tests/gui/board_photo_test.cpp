// A phone photo as the board's background: later starts show it from its screen-sized copy,
// and a copy in doubt is passed over for the photo itself.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <memory>

#include "board_common.h"
#include "core/settings.h"
#include "media/picture.h"
#include "media/picturecopy.h"

namespace {

using boardtest::Board;

QImage shownBackground() {
    BoardWindow form;
    media::FlushPictureCopies();
    return form.background()->picture()->image();
}

TEST(BoardPhoto, LaterStartsShowTheCopyAndADamagedOneIsPassedOver) {
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QImage photo(screen * 2 + QSize(40, 40), QImage::Format_RGB32);
    photo.fill(QColor(30, 60, 200));
    QPainter(&photo).fillRect(0, 0, photo.width() / 2, photo.height(), QColor(220, 180, 20));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(photo.save(&buffer, "JPG", 90));

    auto values = boardtest::workedSettings();
    values["beijing_pic"] = "pic/photo.jpg";
    Board board(values);
    board.folder.writeBytes("pic/photo.jpg", jpeg.toStdString());
    const QString copy = media::BackgroundCopyPath(core::ProgramFolder());
    QFile::remove(copy);
    const std::unique_ptr<const QString, void (*)(const QString*)> removedAtEnd(&copy, [](const QString* path) {
        QFile::remove(*path);
    });

    const QImage decoded = media::LoadPictureByExtension(board.folder.file("pic/photo.jpg"), screen);
    ASSERT_EQ(decoded.size(), screen + QSize(20, 20));  // decoded at 1/2
    EXPECT_EQ(shownBackground(), decoded);
    ASSERT_TRUE(QFile::exists(copy)) << copy.toStdString();
    EXPECT_EQ(shownBackground(), decoded);

    // The board draws what the copy holds.
    QImage marked = decoded.copy();
    marked.fill(QColor(0, 200, 0));
    ASSERT_TRUE(media::WritePictureCopy(copy, media::PictureCopyKeyOf(jpeg.toStdString(), screen), marked));
    EXPECT_EQ(shownBackground(), marked);

    // A damaged copy: the photo itself, and a sound copy again for the next start.
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x10);
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    EXPECT_EQ(shownBackground(), decoded);
    EXPECT_EQ(shownBackground(), decoded);
    EXPECT_EQ(media::ReadPictureCopy(copy, media::PictureCopyKeyOf(jpeg.toStdString(), screen), decoded.size()),
              decoded);
}

}  // namespace
