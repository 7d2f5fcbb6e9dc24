// The board in any program folder: names cp936 cannot hold, and a folder moved elsewhere
// (a USB stick under another drive letter) with its pictures named relative to it.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "board_common.h"
#include "core/settings.h"
#include "media/picturecopy.h"

namespace {

std::string pictureBytes(const char* format, QColor colour) {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes.toStdString();
}

void writeSettings(const guitest::ProgramFolderFixture& folder, std::map<std::string, const char*> values) {
    std::string ini = "[canshu]\r\n";
    for (const auto& [key, value] : values)
        if (value) ini += key + "=" + boardtest::ansi(value) + "\r\n";
    folder.writeBytes("opt/opt.ini", ini);
    folder.writeBytes("opt/dm.txt", boardtest::ansi("星火队\r\n雄鹰队\r\n"));
}

// What the board shows: the background's and the first tile's colour, the first name.
struct Shown {
    QColor background, tile;
    std::string name;
};

Shown shownBoard() {
    BoardWindow form;
    media::FlushPictureCopies();
    const QImage background = form.background()->picture()->image();
    const QImage tile = form.tile(1)->picture()->image();
    return {background.isNull() ? QColor() : background.pixelColor(background.rect().center()),
            tile.isNull() ? QColor() : tile.pixelColor(tile.rect().center()), form.nameLabel(1)->text()};
}

bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 && std::abs(a.blue() - b.blue()) < 12;
}

}  // namespace

TEST(BoardFolders, PicturesNamedRelativeToAMovedFolderAreFound) {
    const QColor red(200, 30, 30), green(30, 180, 60);
    for (const char* name : {"比赛/记分牌", "한국어/记分牌", "\U00020000字/记分 牌"}) {
        SCOPED_TRACE(name);
        guitest::Boxes boxes;
        guitest::ProgramFolderFixture folder(true, QString::fromUtf8(name));
        auto values = boardtest::workedSettings();
        values["beijing_pic"] = "pic/校园背景图.jpg";
        values["cansaiduibeijing_pic"] = "pic/队.png";
        writeSettings(folder, values);
        folder.writeBytes("pic/校园背景图.jpg", pictureBytes("JPG", red));
        folder.writeBytes("pic/队.png", pictureBytes("PNG", green));
        // Started from elsewhere, as from a shortcut: the current folder holds no pic/.
        QTemporaryDir elsewhere;
        const QString before = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        const Shown first = shownBoard();
        EXPECT_TRUE(near(first.background, red)) << first.background.name().toStdString();
        EXPECT_TRUE(near(first.tile, green)) << first.tile.name().toStdString();
        EXPECT_EQ(first.name, boardtest::ansi("星火队"));

        // The folder moves (another PC, another drive letter): the same files are found.
        const QString moved = elsewhere.path() + QStringLiteral("/移动 후/记分牌");
        ASSERT_TRUE(QDir().mkpath(elsewhere.path() + QStringLiteral("/移动 후")));
        ASSERT_TRUE(QDir().rename(folder.path(), moved));
        core::SetProgramFolder(moved);
        const Shown second = shownBoard();
        EXPECT_TRUE(near(second.background, red)) << second.background.name().toStdString();
        EXPECT_TRUE(near(second.tile, green)) << second.tile.name().toStdString();
        EXPECT_EQ(second.name, boardtest::ansi("星火队"));
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("\n").toStdString();
        QDir::setCurrent(before);
        ASSERT_TRUE(QDir().rename(moved, folder.path()));
    }
}
