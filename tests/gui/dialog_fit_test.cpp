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

#include "board/form1.h"
#include "core/ansi.h"
#include "core/fit.h"
#include "core/keys.h"
#include "core/settings.h"
#include "core/system.h"
#include "dialog/form2.h"
#include "support/gui_support.h"
#include "widgets/aalabel.h"
#include "widgets/button.h"
#include "widgets/buttonedit.h"
#include "widgets/picturebox.h"
#include "widgets/spinner.h"

namespace {

// The controls the button fills, and what it fills each with.
struct Filled { std::string_view name; widgets::Spinner* TForm2::*spinner; int core::Fit::*value; };
const Filled kFilled[] = {
    {core::key::Pic_width, &TForm2::RzSpinner4, &core::Fit::tileWidth},
    {core::key::Pic_height, &TForm2::RzSpinner8, &core::Fit::tileHeight},
    {core::key::Pic1ToPic2_space, &TForm2::RzSpinner6, &core::Fit::columnGap},
    {core::key::Pic1ToPic6_space, &TForm2::RzSpinner7, &core::Fit::rowGap},
    {core::key::Pic1_left, &TForm2::RzSpinner3, &core::Fit::left},
    {core::key::Pic1_top, &TForm2::RzSpinner5, &core::Fit::top},
    {core::key::zhubiaoti_fontsize, &TForm2::RzSpinner9, &core::Fit::titleSize},
    {core::key::duiming_fontsize, &TForm2::RzSpinner1, &core::Fit::nameSize},
    {core::key::fenzhi_fontsize, &TForm2::RzSpinner2, &core::Fit::scoreSize},
};

// The board's stand-in: the window the dialog belongs to, on the screen it fills for.
struct Owner {
    QWidget window;
    Owner() { window.show(); }
};

core::Fit expectedFit(TForm2& form, QSize picture) {
    const QSize screen = form.parentWidget()->screen()->geometry().size();
    return core::FitToScreen({screen.width(), screen.height(), picture.width(), picture.height(),
                              form.RzSpinner10->value()});
}

QSize shippedTileSize(const guitest::ProgramFolderFixture& folder) { return QImage(folder.file("pic/01.png")).size(); }

}  // namespace

TEST(DialogFit, TheButtonStandsInFreeSpaceOfItsGroup) {
    guitest::ProgramFolderFixture folder;
    TForm2 form;
    form.show();
    QPushButton* button = form.RzButton2;
    EXPECT_EQ(button->parentWidget(), form.GroupBox4);
    EXPECT_EQ(button->text(), QStringLiteral("适应屏幕"));
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(form.GroupBox4->contentsRect().contains(button->geometry()));
    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8, button->width());
    // Clear of every other control and label of the group, by at least two pixels; a label's
    // trailing blanks count as part of it.
    int others = 0;
    for (QWidget* child : form.GroupBox4->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == button || !child->isVisible()) continue;
        ++others;
        EXPECT_FALSE(child->geometry().adjusted(-2, -2, 2, 2).intersects(button->geometry()))
            << child->metaObject()->className() << " at " << child->x() << "," << child->y();
    }
    EXPECT_EQ(others, 16);  // 8 controls and 8 labels
}

TEST(DialogFit, ItFillsTheControlsForTheBoardsScreenAndNothingIsWrittenUntilSaved) {
    guitest::ProgramFolderFixture folder;
    const std::string ini = folder.readBytes("opt/opt.ini"), names = folder.readBytes("opt/dm.txt");
    Owner board;
    TForm2 form(&board.window);
    form.show();
    // What the button leaves alone.
    std::vector<std::pair<widgets::Spinner*, int>> untouched;
    for (widgets::Spinner* s : {form.RzSpinner10, form.RzSpinner11}) untouched.emplace_back(s, s->value());
    const QString pictureField = form.RzButtonEdit2->text();

    form.RzButton2->click();
    const core::Fit fit = expectedFit(form, shippedTileSize(folder));
    for (const Filled& f : kFilled) EXPECT_EQ((form.*f.spinner)->value(), fit.*f.value) << f.name;
    for (const auto& [spinner, value] : untouched) EXPECT_EQ(spinner->value(), value);
    EXPECT_EQ(form.RzButtonEdit2->text(), pictureField);
    EXPECT_EQ(folder.readBytes("opt/opt.ini"), ini);
    EXPECT_EQ(folder.readBytes("opt/dm.txt"), names);
    // Closing without saving writes nothing either.
    form.hide();
    EXPECT_EQ(folder.readBytes("opt/opt.ini"), ini);

    // 保存设置 writes them as any change.
    int started = 0, ended = 0;
    core::SetProgramStarterForTesting([&](const QString&) { return ++started, true; });
    core::SetEndApplicationForTesting([&] { ++ended; });
    {
        guitest::Boxes boxes;
        form.show();
        form.RzButton1->click();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("保存成功，软件即将重启！")});
    }
    core::SetProgramStarterForTesting({});
    core::SetEndApplicationForTesting({});
    EXPECT_EQ(started, 1);
    for (const Filled& f : kFilled) EXPECT_EQ(core::ReadSetting(f.name), std::to_string(fit.*f.value)) << f.name;

    // The board started from them fills its screen in full screen: every tile inside the
    // window without scroll bars, the title above the grid, the score labels on their tiles.
    QDir::setCurrent(folder.path());  // where the settings' relative picture paths count from
    TForm1 restarted;
    restarted.enterFullScreen();
    ASSERT_TRUE(guitest::waitFor([&] {
        return restarted.isFullScreen() && restarted.size() == board.window.screen()->size() &&
               restarted.recentrePassCount() > 0 && !restarted.recentrePending();
    }));
    const QRect client(QPoint(0, 0), restarted.scrollArea()->viewport()->size());
    EXPECT_EQ(client.size(), restarted.size());
    QRect grid;
    for (int slot = 1; slot <= 10; ++slot) {
        const QRect tile = restarted.TeamTile(slot)->geometry();
        EXPECT_TRUE(client.contains(tile)) << slot;
        grid |= tile;
        const QRect score = restarted.ScoreLabel(slot)->geometry();
        EXPECT_TRUE(tile.contains(score)) << slot;
    }
    EXPECT_GE(grid.width() * 10, client.width() * 8);
    EXPECT_LE(restarted.label(21)->geometry().bottom(), grid.top());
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
        TForm2 form(&board.window);
        form.RzButtonEdit2->setText(c.path);
        form.RzSpinner4->setValue(250);
        form.RzSpinner8->setValue(100);
        form.RzButton2->click();
        const QSize proportions = c.proportions.isEmpty() ? shipped : c.proportions;
        const core::Fit fit = expectedFit(form, proportions);
        for (const Filled& f : kFilled) EXPECT_EQ((form.*f.spinner)->value(), fit.*f.value) << f.name;
        // Within a pixel of the picture's proportions.
        const int w = form.RzSpinner4->value(), h = form.RzSpinner8->value();
        EXPECT_LE(std::abs(w * proportions.height() - h * proportions.width()),
                  std::max(proportions.width(), proportions.height()));
    }
}
