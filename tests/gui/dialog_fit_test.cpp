// 适应屏幕: the button in free space of 界面设置, which fills the grid's and the fonts'
// controls for the board's screen and writes nothing until 保存设置.
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <map>
#include <vector>

#include "board/boardwindow.h"
#include "board/fullscreen.h"
#include "support/board_testing.h"
#include "core/ansi.h"
#include "core/fit.h"
#include "core/keys.h"
#include "core/placement.h"
#include "core/settings.h"
#include "core/system.h"
#include "dialog/settingsdialog.h"
#include "dialog_controls.h"
#include "support/gui_support.h"
#include "support/screens.h"
#include "widgets/aalabel.h"
#include "widgets/button.h"
#include "widgets/buttonedit.h"
#include "widgets/fontpicker.h"
#include "widgets/picturebox.h"
#include "widgets/spinner.h"

namespace {

// The controls the button fills.
struct Filled { std::string_view name; widgets::Spinner* dialogtest::Controls::*spinner; };
const Filled kFilled[] = {
    {core::key::Pic_width, &dialogtest::Controls::tileWidth},
    {core::key::Pic_height, &dialogtest::Controls::tileHeight},
    {core::key::Pic1ToPic2_space, &dialogtest::Controls::columnGap},
    {core::key::Pic1ToPic6_space, &dialogtest::Controls::rowGap},
    {core::key::Pic1_left, &dialogtest::Controls::firstTileLeft},
    {core::key::Pic1_top, &dialogtest::Controls::firstTileTop},
    {core::key::zhubiaoti_fontsize, &dialogtest::Controls::titleSize},
    {core::key::duiming_fontsize, &dialogtest::Controls::nameSize},
    {core::key::fenzhi_fontsize, &dialogtest::Controls::scoreSize},
};

// The board's stand-in: the window the dialog belongs to, on the screen it fills for.
struct Owner {
    QWidget window;
    explicit Owner(QScreen* screen = nullptr) {
        if (screen) {
            window.setScreen(screen);
            window.move(screen->geometry().topLeft());
        }
        window.show();
    }
};

// The widest score in the score font, as the board's score labels measure it.
int widestScore(const dialogtest::Controls& controls, int points) {
    widgets::AALabel label;
    label.setFontFace(core::toAnsi(controls.scoreFont->fontName()));
    label.setFontSize(points);
    label.setText("-99999");
    return label.textSize().width();
}

// What the operator sees of the filled controls on the board's screen in full screen: ten tiles
// in two rows of five inside the screen, none over another, spanning most of its width with
// even margins at the sides and at least as much below, under the title, in the picture's
// proportions within a pixel; the widest score inside a tile.
void expectFillsTheBoardsScreen(const SettingsDialog& dialog, QSize picture) {
    const dialogtest::Controls controls(dialog);
    const QSize screen = dialog.parentWidget()->screen()->geometry().size();
    const int w = controls.tileWidth->value(), h = controls.tileHeight->value();
    const int gap = controls.columnGap->value(), rowGap = controls.rowGap->value();
    const int left = controls.firstTileLeft->value(), top = controls.firstTileTop->value();
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    std::vector<QRect> tiles;
    for (int i = 0; i < 10; ++i) tiles.emplace_back(left + (i % 5) * (w + gap), top + (i / 5) * (h + rowGap), w, h);
    QRect grid;
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(tiles[i])) << "tile " << i + 1;
        for (size_t j = i + 1; j < tiles.size(); ++j) EXPECT_FALSE(tiles[i].intersects(tiles[j])) << i + 1 << ", " << j + 1;
        grid |= tiles[i];
    }
    EXPECT_GE(grid.width() * 10, screen.width() * 8) << "the grid spans " << grid.width() << " of " << screen.width();
    EXPECT_LE(std::abs(grid.left() - (screen.width() - 1 - grid.right())), 2);
    EXPECT_GE(screen.height() - 1 - grid.bottom(), grid.left() - 2);
    EXPECT_GE(grid.top(), controls.titleTop->value() + core::LineHeight(controls.titleSize->value()));
    EXPECT_LE(std::llabs(1LL * w * picture.height() - 1LL * h * picture.width()), std::max(picture.width(), picture.height()));
    EXPECT_LE(widestScore(controls, controls.scoreSize->value()), w);
}

QSize shippedTileSize(const guitest::ProgramFolderFixture& folder) { return QImage(folder.file("pic/01.png")).size(); }

}  // namespace

TEST(DialogFit, TheButtonAndTheCheckBoxBesideItStandInFreeSpaceOfTheirGroup) {
    guitest::ProgramFolderFixture folder;
    SettingsDialog dialog;
    const dialogtest::Controls controls(dialog);
    dialog.show();
    const struct { QWidget* control; QString caption; int textWidth; } placed[] = {
        {controls.fitToScreenButton, QStringLiteral("适应屏幕"), controls.fitToScreenButton->fontMetrics().horizontalAdvance("适应屏幕") + 8},
        // the box's square and its gap before the caption
        {controls.autoLayout, QStringLiteral("启动时自动适应屏幕"), controls.autoLayout->fontMetrics().horizontalAdvance("启动时自动适应屏幕") + 20},
    };
    EXPECT_EQ(controls.fitToScreenButton->text(), placed[0].caption);
    EXPECT_EQ(controls.autoLayout->text(), placed[1].caption);
    for (const auto& p : placed) {
        SCOPED_TRACE(p.caption.toStdString());
        EXPECT_EQ(p.control->parentWidget(), controls.layoutGroup);
        EXPECT_TRUE(p.control->isVisible());
        EXPECT_TRUE(controls.layoutGroup->contentsRect().contains(p.control->geometry()));
        EXPECT_LE(p.textWidth, p.control->width());
        // Clear of every other control and label of the group, by at least two pixels; a
        // label's trailing blanks count as part of it.
        int others = 0;
        for (QWidget* child : controls.layoutGroup->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child == p.control || !child->isVisible()) continue;
            ++others;
            EXPECT_FALSE(child->geometry().adjusted(-2, -2, 2, 2).intersects(p.control->geometry()))
                << child->metaObject()->className() << " " << child->objectName().toStdString() << " at " << child->x() << "," << child->y();
        }
        EXPECT_EQ(others, 17);  // 9 controls and 8 labels
    }
}

TEST(DialogFit, ItFillsTheControlsForTheBoardsScreenAndNothingIsWrittenUntilSaved) {
    guitest::ProgramFolderFixture folder;
    const std::string ini = folder.readBytes("opt/opt.ini"), names = folder.readBytes("opt/dm.txt");
    Owner board;
    SettingsDialog dialog(&board.window);
    const dialogtest::Controls controls(dialog);
    dialog.show();
    // What the button leaves alone.
    std::vector<std::pair<widgets::Spinner*, int>> untouched;
    for (widgets::Spinner* s : {controls.titleTop, controls.titleLeft}) untouched.emplace_back(s, s->value());
    const QString pictureField = controls.tilePicture->text();

    controls.fitToScreenButton->click();
    expectFillsTheBoardsScreen(dialog, shippedTileSize(folder));
    std::map<std::string_view, int> filled;
    for (const Filled& f : kFilled) filled[f.name] = (controls.*f.spinner)->value();
    for (const auto& [spinner, value] : untouched) EXPECT_EQ(spinner->value(), value);
    EXPECT_EQ(controls.tilePicture->text(), pictureField);
    EXPECT_EQ(folder.readBytes("opt/opt.ini"), ini);
    EXPECT_EQ(folder.readBytes("opt/dm.txt"), names);
    // Closing without saving writes nothing either.
    dialog.hide();
    EXPECT_EQ(folder.readBytes("opt/opt.ini"), ini);

    // 保存设置 writes them as any change.
    int started = 0, ended = 0;
    core::SetProgramStarterForTesting([&](const QString&) { return ++started, true; });
    core::SetEndApplicationForTesting([&] { ++ended; });
    {
        guitest::Boxes boxes;
        dialog.show();
        controls.saveButton->click();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("保存成功，软件即将重启！")});
    }
    core::SetProgramStarterForTesting({});
    core::SetEndApplicationForTesting({});
    EXPECT_EQ(started, 1);
    for (const Filled& f : kFilled) EXPECT_EQ(core::ReadSetting(f.name), std::to_string(filled[f.name])) << f.name;

    // The board started from them fills its screen in full screen: every tile inside the
    // window without scroll bars, the title above the grid, the score labels on their tiles.
    QDir::setCurrent(folder.path());  // where the settings' relative picture paths count from
    BoardWindow restarted;
    restarted.fullScreen().enter();
    ASSERT_TRUE(guitest::waitFor([&] {
        return restarted.isFullScreen() && restarted.size() == board.window.screen()->size() &&
               restarted.recentrePassCount() > 0 && !restarted.recentrePending();
    }));
    const QRect client(QPoint(0, 0), BoardTesting::scrollArea(restarted)->viewport()->size());
    EXPECT_EQ(client.size(), restarted.size());
    QRect grid;
    for (int slot = 1; slot <= 10; ++slot) {
        const QRect tile = restarted.tile(slot)->geometry();
        EXPECT_TRUE(client.contains(tile)) << slot;
        grid |= tile;
        const QRect score = restarted.scoreLabel(slot)->geometry();
        EXPECT_TRUE(tile.contains(score)) << slot;
    }
    EXPECT_GE(grid.width() * 10, client.width() * 8);
    EXPECT_LE(restarted.titleLabel()->geometry().bottom(), grid.top());
}

TEST(DialogFit, TheTilePicturesProportionsAreKept) {
    guitest::ProgramFolderFixture folder;
    QImage(400, 300, QImage::Format_ARGB32).save(folder.file("pic/wide.png"), "PNG");
    QImage(300, 600, QImage::Format_ARGB32).save(folder.file("pic/tall.png"), "PNG");
    folder.writeBytes("pic/not a picture.png", "no PNG here");
    const struct { const char* what; QString path; bool shippedThere; QSize proportions; } cases[] = {
        {"a wide picture", folder.file("pic/wide.png"), true, {400, 300}},
        {"a tall picture", folder.file("pic/tall.png"), true, {300, 600}},
        {"a file that is no PNG: the shipped tile", folder.file("pic/not a picture.png"), true, {}},
        {"a missing file: the shipped tile", folder.file("pic/gone.png"), true, {}},
        {"neither: the tiles' size now", folder.file("pic/gone.png"), false, {250, 100}},
    };
    const QSize shipped = shippedTileSize(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.shippedThere) folder.remove("pic/01.png");
        Owner board;
        SettingsDialog dialog(&board.window);
        const dialogtest::Controls controls(dialog);
        controls.tilePicture->setText(c.path);
        controls.tileWidth->setValue(250);
        controls.tileHeight->setValue(100);
        controls.fitToScreenButton->click();
        const QSize proportions = c.proportions.isEmpty() ? shipped : c.proportions;
        expectFillsTheBoardsScreen(dialog, proportions);
        // Within a pixel of the picture's proportions.
        const int w = controls.tileWidth->value(), h = controls.tileHeight->value();
        EXPECT_LE(std::abs(w * proportions.height() - h * proportions.width()),
                  std::max(proportions.width(), proportions.height()));
    }
}

// Odd tile pictures on screens from small to large: names and scores stay readable, and a
// picture whose proportions cannot give that is stretched over tiles that fill the grid, with
// a box that says so.
TEST(DialogFit, AFitStaysReadableWithAnyPictureOnAnyScreen) {
    guitest::ProgramFolderFixture folder;
    const struct { const char* what; QSize size; bool stretched; } pictures[] = {
        {"tall", {84, 904}, true},   {"wide", {904, 84}, true},   {"tiny", {3, 4}, false},
        {"square", {500, 500}, false}, {"shipped", shippedTileSize(folder), false},
    };
    const QSize screens[] = {{1024, 768}, {1366, 768}, {1920, 1080}, {3840, 2160}};
    struct Restore { ~Restore() { guitest::setConfiguration(guitest::startingConfiguration()); } } restore;
    guitest::startingConfiguration();
    const QRect first = QGuiApplication::primaryScreen()->geometry();
    for (const QSize& screen : screens) {
        // The platform keeps a screen's size while its name stays: each size is a new screen.
        guitest::setScreens({first});
        guitest::setScreens({first, QRect(first.topRight() + QPoint(1, 0), screen)});
        QScreen* on = QGuiApplication::screens().value(1);
        ASSERT_EQ(on->geometry().size(), screen);
        for (const auto& p : pictures) {
            const std::string what = std::string(p.what) + " on " + std::to_string(screen.width()) + "x" +
                                     std::to_string(screen.height());
            SCOPED_TRACE(what);
            const QString path = folder.file(QStringLiteral("pic/%1.png").arg(p.what));
            QImage image(p.size, QImage::Format_ARGB32);
            image.fill(Qt::darkCyan);
            ASSERT_TRUE(image.save(path, "PNG"));
            Owner board(on);
            ASSERT_EQ(board.window.screen(), on);
            SettingsDialog dialog(&board.window);
            const dialogtest::Controls controls(dialog);
            controls.tilePicture->setText(path);
            guitest::Boxes boxes;
            controls.fitToScreenButton->click();

            const int w = controls.tileWidth->value(), h = controls.tileHeight->value();
            const int gap = controls.columnGap->value(), rowGap = controls.rowGap->value();
            const int left = controls.firstTileLeft->value(), top = controls.firstTileTop->value();
            const int name = controls.nameSize->value(), score = controls.scoreSize->value();
            EXPECT_GE(name, 12);
            EXPECT_GE(score, 12);
            // "-99999" in the score font at its size, as Qt measures it, inside the tile.
            QFont scoreFont;
            scoreFont.setFamilies({controls.scoreFont->fontName(), QStringLiteral("WenQuanYi Micro Hei")});
            scoreFont.setPointSize(score);
            EXPECT_LE(QFontMetrics(scoreFont).horizontalAdvance(QStringLiteral("-99999")), w) << "score " << score;
            const int scoreTop = core::ScoreRowTop(0, h, 46);
            EXPECT_LE(scoreTop + QFontMetrics(scoreFont).height(), h) << "score " << score;
            QFont nameFont = scoreFont;
            nameFont.setPointSize(name);
            EXPECT_LE(core::NameRowTop(0) + QFontMetrics(nameFont).height(), scoreTop + 2) << "name " << name;
            // The grid on the screen.
            EXPECT_GE(left, 0);
            EXPECT_LE(left + 5 * w + 4 * gap, screen.width());
            EXPECT_LE(top + 2 * h + rowGap, screen.height());
            const long long crossed = std::llabs(1LL * w * p.size.height() - 1LL * h * p.size.width());
            if (p.stretched) {
                EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("图片比例不适合这块屏幕，已按屏幕调整卡片比例。")});
                // Tiles that fill the grid: the margin below as wide as the side margins.
                EXPECT_GT(crossed, std::max(p.size.width(), p.size.height()));
                EXPECT_LE(std::abs((screen.height() - (top + 2 * h + rowGap)) - left), 4);
            } else {
                EXPECT_TRUE(boxes.texts().isEmpty());
                EXPECT_LE(crossed, std::max(p.size.width(), p.size.height())) << w << "x" << h;
            }
        }
    }
}
