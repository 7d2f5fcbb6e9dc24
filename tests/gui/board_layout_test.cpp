// The board's start-up, grid, rows, centring and title on fixture program folders.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include "core/placement.h"
#include "board_common.h"
#include "media/picture.h"
#include "core/strtoint.h"
#include "core/settings.h"

using boardtest::ansi;
using boardtest::Board;
using boardtest::workedSettings;

namespace {

// Left edges of the five columns under the worked settings: 64 first, then a step of 218, which is
// the tile width 192 plus the gap 26 (64 + 218 = 282). Both rows share them through (slot - 1) %
// 5, so slots 1 and 6 stand at 64.
constexpr int kTileLefts[5] = {64, 282, 500, 718, 936};

// The designed places (stored top + 17) of tiles, name labels and score labels.
constexpr int kDesignedTiles[10][2] = {{64, 123}, {282, 123}, {500, 123}, {718, 123}, {936, 123},
                                       {64, 408}, {282, 408}, {500, 408}, {726, 411}, {937, 408}};
// Rows are {left, top, width}, indexed by slot - 1; the height, 46 for name and score labels
// alike, is written out in expectDesignedTilesAndLabels.
constexpr int kDesignedNames[10][3] = {{72, 136, 155}, {336, 136, 98},  {536, 128, 184}, {760, 161, 184},
                                       {976, 161, 184}, {128, 425, 184}, {344, 441, 184}, {544, 417, 184},
                                       {768, 417, 184}, {1104, 425, 184}};
// Same layout as the name table. Score 10 is 67 wide where the others are 45, and the title-left
// test relies on that width for its arithmetic.
constexpr int kDesignedScores[10][3] = {{24, 241, 45}, {264, 249, 45}, {488, 305, 45}, {688, 257, 45},
                                        {904, 241, 45}, {32, 513, 45}, {272, 513, 45}, {480, 537, 45},
                                        {688, 505, 45}, {920, 481, 67}};

// Checks the horizontal centring of names (labels 1 to 10) and scores (labels 11 to 20) with the
// widths they have at the moment of the call, so a caller must first let pending label sizes
// settle. Label 21, the title, is left out because it is centred on the window, not on a tile.
void expectCentred(const BoardWindow& form) {
    for (int i = 1; i <= 20; ++i) {
        const int slot = i <= 10 ? i : i - 10;
        const widgets::AALabel* label = BoardTesting::label(form, i);
        // The width is always taken from tile 1, since the tiles share one size; only the left
        // edge comes from the label's own slot. Label 13, for example, is score 3 and is measured
        // against tile 3's left edge.
        EXPECT_EQ(label->x(), core::CentredLeft(form.tile(slot)->x(), form.tile(1)->width(), label->width()))
            << "label " << i;
    }
}

// Holds when start-up ended before it placed anything: each tile, name and score is compared with
// the tables above. Passing false for tileSizes drops the size check, for a state in which the
// tiles were resized but not moved.
void expectDesignedTilesAndLabels(const BoardWindow& form, bool tileSizes = true) {
    for (int slot = 1; slot <= 10; ++slot) {
        const QRect tile = form.tile(slot)->geometry();
        EXPECT_EQ(tile.topLeft(), QPoint(kDesignedTiles[slot - 1][0], kDesignedTiles[slot - 1][1])) << slot;
        if (tileSizes) { EXPECT_EQ(tile.size(), QSize(192, 262)) << slot; }
        EXPECT_EQ(form.nameLabel(slot)->geometry(),
                  QRect(kDesignedNames[slot - 1][0], kDesignedNames[slot - 1][1], kDesignedNames[slot - 1][2], 46))
            << slot;
        EXPECT_EQ(form.scoreLabel(slot)->geometry(), QRect(kDesignedScores[slot - 1][0], kDesignedScores[slot - 1][1],
                                                           kDesignedScores[slot - 1][2], 46))
            << slot;
    }
}

// Checks labels 1 to last for the designed face, size and colour. Passing 20 leaves out the title
// (label 21), whose font may already come from the settings; passing 21 includes it.
void expectDesignedFonts(const BoardWindow& form, int last) {
    const std::string face = ansi("方正大黑_GBK");
    for (int i = 1; i <= last; ++i) {
        EXPECT_EQ(BoardTesting::label(form, i)->fontFace(), face) << i;
        EXPECT_EQ(BoardTesting::label(form, i)->fontSize(), 30) << i;
        const int32_t colour = i <= 10 ? 0xFFFFFF : i <= 20 ? 3937500 : 0xF0FBFF;
        EXPECT_EQ(BoardTesting::label(form, i)->fontColor(), colour) << i;
    }
}

}  // namespace

TEST(BoardLayout, DesignedWindow) {
    // The Board must come before the BoardWindow: it provides the program folder, and the window
    // runs its start-up inside its constructor, so settings and files have to be in their final
    // state by then.
    Board board;
    BoardWindow form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("岚朔记分牌V1.1"));
    EXPECT_EQ(form.windowIconText(), QStringLiteral("岚朔记分牌"));  // the taskbar button's text
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(BoardTesting::recentreTimer(form)->interval(), 1);
    EXPECT_TRUE(BoardTesting::recentreTimer(form)->isSingleShot());
    // Stacking, back to front: every name label before its own tile, scores and title in front of all.
    const QObjectList order = form.clientArea()->children();
    // A parent's child list is also its stacking order in Qt, back to front, so an index says how
    // far forward a widget lies. The const_cast is needed because the list holds non-const
    // pointers; the widget is only compared.
    auto at = [&](const QWidget* w) { return order.indexOf(const_cast<QWidget*>(w)); };
    EXPECT_EQ(at(form.background()), 0);
    // Ids below 100 are the background (0) and tiles 1 to 10; 100 + i is label i. So 110 is name
    // 10, 111 to 120 are the scores and 121 is the title.
    const int expected[] = {0, 10, 110, 3, 2, 1, 102, 103, 4, 5, 6, 7, 8, 9, 101, 104, 105, 106, 107,
                            108, 109, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121};
    for (size_t i = 1; i < std::size(expected); ++i) {
        auto widget = [&](int id) -> QWidget* { return id < 100 ? static_cast<QWidget*>(id == 0 ? form.background() : form.tile(id)) : BoardTesting::label(form, id - 100); };
        // Comparing neighbours is enough to fix the whole order. A widget that is no child of the
        // client area has index -1 and fails as the right-hand side of its own comparison.
        EXPECT_LT(at(widget(expected[i - 1])), at(widget(expected[i]))) << expected[i];
    }
}

// What a test or a tool outside the program sees: the controls by name, back to front.
TEST(BoardLayout, ControlsCarryTheirNamesInStackingOrder) {
    Board board;
    BoardWindow form;
    // The same order as in DesignedWindow, told through object names, with SelectionFrame added in
    // front of the title. Renaming or restacking a control breaks this list.
    const QStringList expected = {
        "Background",  "Tile10",      "NameLabel10", "Tile3",       "Tile2",       "Tile1",       "NameLabel2",
        "NameLabel3",  "Tile4",       "Tile5",       "Tile6",       "Tile7",       "Tile8",       "Tile9",
        "NameLabel1",  "NameLabel4",  "NameLabel5",  "NameLabel6",  "NameLabel7",  "NameLabel8",  "NameLabel9",
        "ScoreLabel1", "ScoreLabel2", "ScoreLabel3", "ScoreLabel4", "ScoreLabel5", "ScoreLabel6", "ScoreLabel7",
        "ScoreLabel8", "ScoreLabel9", "ScoreLabel10", "TitleLabel", "SelectionFrame"};
    QStringList names;
    for (const QObject* child : form.clientArea()->children()) names << child->objectName();
    // Only the leading names are compared, so children added in front of SelectionFrame do not
    // fail the test. Joining them into one string shows both full orders when they differ.
    EXPECT_EQ(names.mid(0, expected.size()).join(' '), expected.join(' '));
    for (int slot = 1; slot <= 10; ++slot) {
        EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("Tile%1").arg(slot)), form.tile(slot)) << slot;
        EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("NameLabel%1").arg(slot)), form.nameLabel(slot)) << slot;
        EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("ScoreLabel%1").arg(slot)), form.scoreLabel(slot)) << slot;
    }
}

TEST(BoardLayout, WorkedGridExample) {
    Board board;
    BoardWindow form;
    for (int slot = 1; slot <= 10; ++slot) {
        const QRect tile = form.tile(slot)->geometry();
        // The lower row starts at 106 + 262 + 23 = 391: first row's top, tile height, row gap.
        // Names then lie 10 below the tile's top (116, 401) and scores 108 below it (214, 499).
        EXPECT_EQ(tile, QRect(kTileLefts[(slot - 1) % 5], slot <= 5 ? 106 : 391, 192, 262)) << slot;
        EXPECT_EQ(form.nameLabel(slot)->y(), slot <= 5 ? 116 : 401) << slot;
        EXPECT_EQ(form.scoreLabel(slot)->y(), slot <= 5 ? 214 : 499) << slot;
        // isHidden is asked instead of isVisible because the window has not been shown yet:
        // nothing in it is visible, but a slot that start-up did not hide explicitly still answers
        // false.
        EXPECT_FALSE(form.tile(slot)->isHidden());
        EXPECT_EQ(form.scoreLabel(slot)->text(), "0");
    }
    EXPECT_EQ(form.nameLabel(1)->text(), ansi("星火队"));
    EXPECT_EQ(form.titleLabel()->text(), ansi("知识竞赛"));
    EXPECT_EQ(form.titleLabel()->y(), 16);
    EXPECT_EQ(form.scoring().step(), 1);
    EXPECT_TRUE(form.recentrePending());  // start-up asks for the pass

    // Label widths and the centring are checked only after this, because labels take the size of
    // their text when the window is shown. The vertical places above are already final after the
    // constructor.
    boardtest::showWhole(form);
    EXPECT_EQ(BoardTesting::scrollArea(form)->verticalScrollBar()->value(), 0);
    EXPECT_EQ(form.background()->geometry(), QRect(QPoint(0, 0), BoardTesting::scrollArea(form)->viewport()->size()));
    for (int i = 1; i <= 21; ++i) {
        EXPECT_FALSE(BoardTesting::label(form, i)->sizePending()) << i;
        EXPECT_EQ(BoardTesting::label(form, i)->size(), BoardTesting::label(form, i)->textSize()) << i;
    }
    expectCentred(form);
    // The title is centred with the width of the outer frame, not that of the client area.
    EXPECT_EQ(form.titleLabel()->x(), core::CentredTitleLeft(form.frameGeometry().width(), form.titleLabel()->width()));
}

TEST(BoardLayout, CentringTruncatesWithWideLabels) {
    Board board;
    BoardWindow form;
    boardtest::showWhole(form);
    // A resize centres at once with the widths the labels have.
    const int widths[][2] = {{251, 35}, {155, 82}, {45, 137}, {67, 126}};
    // The wide label shows the rounding: (192 - 251) / 2 is -59 / 2, which truncates to -29, and
    // 64 - 29 = 35; rounding down would give 34. For 155 it is 37 / 2 = 18, so 82.
    for (const auto& [width, left] : widths) {
        for (int slot : {1, 6}) form.nameLabel(slot)->resize(width, 46);
        form.scoreLabel(5)->resize(width, 46);
        // One pixel more each time makes it a real change of size; Qt sends no resize event for an
        // unchanged size, and the labels would not be centred again.
        form.resize(form.width() + 1, form.height());
        EXPECT_EQ(form.nameLabel(1)->x(), left) << width;
        EXPECT_EQ(form.nameLabel(6)->x(), left) << width;
        // Slot 5 is in the column at 936, so the expected left is shifted from column 1 by 936 -
        // 64 = 872. The tiles do not move with the window's width here.
        EXPECT_EQ(form.scoreLabel(5)->x(), left - 64 + 936) << width;
    }
}

TEST(BoardLayout, SmallTileHeightPutsScoresAtTheTileTop) {
    auto values = workedSettings();
    values["Pic_height"] = "45";
    Board board(values);
    BoardWindow form;
    // With tiles only 45 high, the score loses its usual offset of 108 and starts at the tile's
    // own top, 106, not above it. The lower row then begins at 106 + 45 + 23 = 174.
    EXPECT_EQ(form.scoreLabel(1)->y(), 106);
    EXPECT_EQ(form.scoreLabel(6)->y(), 106 + 45 + 23);
}

TEST(BoardLayout, EmptySlotsAreHiddenInPlace) {
    // Five names for ten slots: slot 2 is empty, slot 4 holds only white space and slots 6 to 10
    // have no name. All of these are hidden, but the label texts are kept untrimmed, as the checks
    // on slots 4 and 5 show.
    Board board(workedSettings(), {"A", "", "C", " \t ", "  E  "});
    BoardWindow form;
    const bool shown[10] = {true, false, true, false, true, false, false, false, false, false};
    for (int slot = 1; slot <= 10; ++slot) {
        for (QWidget* w : {static_cast<QWidget*>(form.tile(slot)), static_cast<QWidget*>(form.nameLabel(slot)),
                           static_cast<QWidget*>(form.scoreLabel(slot))})
            EXPECT_EQ(!w->isHidden(), shown[slot - 1]) << slot;
        EXPECT_EQ(form.tile(slot)->pos(), QPoint(kTileLefts[(slot - 1) % 5], slot <= 5 ? 106 : 391));
    }
    EXPECT_EQ(form.nameLabel(5)->text(), "  E  ");
    EXPECT_EQ(form.nameLabel(4)->text(), " \t ");
    boardtest::showWhole(form);
    EXPECT_TRUE(form.tile(2)->isHidden());
    expectCentred(form);  // hidden slots are placed too
}

TEST(BoardLayout, NoTeamFileHidesEverySlot) {
    Board board;
    // Removed before the window is built, so start-up meets the missing file. Missing team names
    // empty the slots but leave the title in view.
    board.folder.remove("opt/dm.txt");
    BoardWindow form;
    for (int slot = 1; slot <= 10; ++slot) {
        EXPECT_TRUE(form.tile(slot)->isHidden());
        EXPECT_EQ(form.nameLabel(slot)->text(), "");
    }
    EXPECT_FALSE(form.titleLabel()->isHidden());
}

TEST(BoardLayout, GroupEStopsAtTheFirstKeyThatIsNotANumber) {
    struct Case {
        const char* key;
        const char* value;
        int32_t step;
        bool scoresSet, titleSet, gridSet;
    };
    // The bad key sits further along the reading order in each case. "abc" stops at the step,
    // which stays 0; "12a" stops at the starting score, after step 5 was taken; the absent gap
    // stops after scores, title and tile sizes, when tile 1 alone has been placed.
    const Case cases[] = {
        {"jiajianfenzhi", "abc", 0, false, false, false},
        {"chushifenzhi", "12a", 5, false, false, false},
        {"Pic1ToPic2_space", nullptr, 5, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto values = workedSettings();
        values["jiajianfenzhi"] = "5";
        values["Pic_width"] = "200";
        values["Pic_height"] = "250";
        values["Pic1_left"] = "30";
        // Assigned last so that the bad value replaces the 5 given above when the case is about
        // jiajianfenzhi. A null value stands for an absent key.
        values[c.key] = c.value;
        Board board(values);
        BoardWindow form;
        EXPECT_EQ(form.scoring().step(), c.step);
        // Start-up asks for the centring pass only when it gets through the group, so nothing is
        // pending after an early stop.
        EXPECT_FALSE(form.recentrePending());
        for (int slot = 1; slot <= 10; ++slot) {
            EXPECT_EQ(form.scoreLabel(slot)->text(), c.scoresSet ? "0" : "");
            // Names are filled in after the grid, so they stay empty in all three cases, even in
            // the one that has its scores and title.
            EXPECT_EQ(form.nameLabel(slot)->text(), "");
        }
        EXPECT_EQ(form.titleLabel()->text(), c.titleSet ? ansi("知识竞赛") : "");
        // 16 is the top the worked settings give; 33 is the designed one, kept when the reading
        // stops before the title.
        EXPECT_EQ(form.titleLabel()->y(), c.titleSet ? 16 : 33);
        expectDesignedFonts(form, c.titleSet ? 20 : 21);
        // 15793151 is 0xF0FBFF written in decimal, the same colour that expectDesignedFonts
        // expects of label 21.
        if (c.titleSet) { EXPECT_EQ(form.titleLabel()->fontColor(), 15793151); }
        if (c.gridSet) continue;
        if (c.scoresSet) {
            // The tiles took the common size, tile 1 its place; the rest stayed where designed.
            EXPECT_EQ(form.tile(1)->geometry(), QRect(30, 106, 200, 250));
            for (int slot = 2; slot <= 10; ++slot) {
                EXPECT_EQ(form.tile(slot)->size(), QSize(200, 250));
                EXPECT_EQ(form.tile(slot)->pos(), QPoint(kDesignedTiles[slot - 1][0], kDesignedTiles[slot - 1][1]));
            }
            for (int slot = 1; slot <= 10; ++slot) {
                EXPECT_EQ(form.nameLabel(slot)->y(), kDesignedNames[slot - 1][1]);
                EXPECT_EQ(form.scoreLabel(slot)->y(), kDesignedScores[slot - 1][1]);
            }
        } else {
            expectDesignedTilesAndLabels(form);
        }
    }
}

TEST(BoardLayout, StartingScoresInOtherNumericForms) {
    // The label shows the parsed number, not the text of the setting: leading zeros go, and "$" or
    // "0x" marks hexadecimal, so "$10" becomes 16 and "-0x10" becomes -16.
    const struct { const char* value; const char* text; } cases[] = {{"007", "7"}, {"$10", "16"}, {"-0x10", "-16"}};
    for (const auto& c : cases) {
        auto values = workedSettings();
        values["chushifenzhi"] = c.value;
        Board board(values);
        BoardWindow form;
        EXPECT_EQ(BoardTesting::initialScore(form), core::StrToInt(c.text));
        for (int slot = 1; slot <= 10; ++slot) EXPECT_EQ(form.scoreLabel(slot)->text(), c.text) << c.value;
    }
}

TEST(BoardLayout, TilePictureFallsBackToTheShippedOne) {
    auto values = workedSettings();
    values["cansaiduibeijing_pic"] = "pic/背景.jpg";  // a JPEG is no PNG
    values["beijing_pic"] = "pic/01.png";             // a PNG background is chosen by its extension
    Board board(values);
    BoardWindow form;
    const QImage shipped = media::LoadPng(board.folder.path() + "pic/01.png");
    // An assertion, not an expectation, because the next line dereferences the picture.
    ASSERT_TRUE(form.tile(1)->picture());
    EXPECT_EQ(form.tile(1)->picture()->image(), shipped);
    // Compares the pictures themselves, not their pixels: the ten tiles share one loaded picture.
    for (int slot = 2; slot <= 10; ++slot) EXPECT_EQ(form.tile(slot)->picture(), form.tile(1)->picture());
    EXPECT_EQ(form.background()->picture()->image().size(), shipped.size());
}

TEST(BoardLayout, BothBackgroundsFailing) {
    auto values = workedSettings();
    values["beijing_pic"] = "pic/nothing.gif";
    Board board(values);
    // The named background does not exist, and this takes away the one start-up falls back to, so
    // both attempts fail.
    board.folder.remove(QStringLiteral("pic/背景.jpg"));
    // The error box comes up inside the constructor, so the answer has to be set before the window
    // is built.
    widgets::SetNextBoxAnswer(QStringLiteral("确定"));
    BoardWindow form;
    const auto boxes = widgets::TakeShownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes[0].title, QStringLiteral("岚朔记分牌"));
    // The designed gradient stays; nothing later in start-up ran.
    ASSERT_TRUE(form.background()->picture());
    EXPECT_FALSE(form.background()->picture()->image().isNull());
    for (int slot = 1; slot <= 10; ++slot) {
        EXPECT_FALSE(form.tile(slot)->picture());
        EXPECT_FALSE(form.tile(slot)->isHidden());
    }
    for (int i = 1; i <= 21; ++i) EXPECT_EQ(BoardTesting::label(form, i)->text(), "");
    expectDesignedTilesAndLabels(form);
    EXPECT_FALSE(form.recentrePending());
    boardtest::showWhole(form);  // FormShow asks for the pass
    // Showing the window requests the centring pass by itself, even though start-up ended before
    // its own request.
    EXPECT_EQ(form.recentrePassCount(), 1);
}

TEST(BoardLayout, BothTilePicturesFailing) {
    auto values = workedSettings();
    values["cansaiduibeijing_pic"] = "nothing.png";
    Board board(values);
    board.folder.remove("pic/01.png");
    widgets::SetNextBoxAnswer(QStringLiteral("确定"));
    BoardWindow form;
    EXPECT_EQ(widgets::TakeShownBoxes().size(), 1u);
    EXPECT_TRUE(form.background()->picture());
    for (int slot = 1; slot <= 10; ++slot) EXPECT_FALSE(form.tile(slot)->picture());
    // The worked settings give a step of 1, so 0 shows that start-up ended before reading the
    // numbers. The background was loaded earlier and remains.
    EXPECT_EQ(form.scoring().step(), 0);
}

TEST(BoardLayout, TitlePlacement) {
    struct Case { const char* juzhong; const char* left; int expected; };  // -1: centred
    // Only "是" centres and only "否" uses the given left, which may be negative. With "1" or no
    // value at all, the 300 is ignored and the title stays at its designed left, 448.
    const Case cases[] = {{"是", "448", -1}, {"否", "300", 300}, {"否", "-20", -20},
                          {"1", "300", 448}, {nullptr, "300", 448}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.juzhong ? c.juzhong : "(absent)");
        auto values = workedSettings();
        values["zhubiaoti_juzhong"] = c.juzhong;
        values["zhubiaoti_left"] = c.left;
        Board board(values);
        BoardWindow form;
        boardtest::showWhole(form);
        const widgets::AALabel* title = form.titleLabel();
        const int expected = c.expected != -1 ? c.expected
                                              : core::CentredTitleLeft(form.frameGeometry().width(), title->width());
        EXPECT_EQ(title->x(), expected);
        // A centred title follows the window's width; the others stay.
        form.resize(form.width() - 100, form.height());
        // The narrower window gives a centred title a new left, so it is computed again from the
        // current frame; a fixed left must come out unchanged.
        const int after = c.expected == -1 ? core::CentredTitleLeft(form.frameGeometry().width(), title->width()) : expected;
        EXPECT_EQ(title->x(), after);
    }
}

TEST(BoardLayout, TitleLeftThatIsNotANumberIsReportedOnShowAndResize) {
    auto values = workedSettings();
    values["zhubiaoti_juzhong"] = "否";
    values["zhubiaoti_left"] = "left";
    Board board(values);
    // The recorder must exist before the window so that the silence during start-up can be checked
    // as well as the later reports.
    guitest::Boxes boxes;
    BoardWindow form;  // group E ends, silently, at the title's left
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(form.tile(1)->pos(), QPoint(64, 123));
    // Leaves the maximized state that start-up sets, so that the sizes requested below apply.
    form.setWindowState(Qt::WindowNoState);
    form.resize(1400, 820);
    form.show();
    ASSERT_TRUE(guitest::waitFor([&] { return !boxes.texts().isEmpty(); }));
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("left"))) << boxes.texts().first().toStdString();
    // FormShow stopped before asking for the pass; a resize reports again and centres the labels.
    EXPECT_EQ(form.recentrePassCount(), 0);
    // Once drawn, the labels have their new widths, but nothing centred them yet.
    ASSERT_TRUE(guitest::waitFor([&] { return !form.scoreLabel(10)->sizePending(); }));
    // The place still follows from the designed width of 67: 937 + (192 - 67) / 2 = 937 + 62 =
    // 999. It has not been worked out again for the width the label took when drawn.
    EXPECT_EQ(form.scoreLabel(10)->x(), core::CentredLeft(form.tile(10)->x(), 192, 67));
    // Counts the reports so far, because the wait below must see a new one caused by the resize
    // and not an earlier one from showing the window.
    const qsizetype seen = boxes.texts().size();
    form.resize(1300, 820);
    EXPECT_TRUE(guitest::waitFor([&] { return boxes.texts().size() > seen; }));
    for (int slot = 1; slot <= 10; ++slot)
        EXPECT_EQ(form.scoreLabel(slot)->x(),
                  core::CentredLeft(form.tile(slot)->x(), 192, form.scoreLabel(slot)->width()));
    // The left could not be read, so the title keeps its designed 448 through both resizes.
    EXPECT_EQ(form.titleLabel()->x(), 448);
}

TEST(BoardLayout, ScrollBarsWhenContentLiesBeyondTheClientArea) {
    Board board;
    BoardWindow form;
    form.setWindowState(Qt::WindowNoState);
    // 653 is the lower row's top 391 plus the tile height 262. The last column ends at 936 + 192 =
    // 1128, inside 1300, so only the vertical bar is needed.
    form.resize(1300, 600);  // the lower row reaches 653
    form.show();
    ASSERT_TRUE(guitest::waitFor([&] { return form.recentrePassCount() > 0; }));
    QScrollArea* area = BoardTesting::scrollArea(form);
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    // The range is the content's height less the visible height, so at its maximum the view ends
    // exactly at the lower edge of the tiles.
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 653 - area->viewport()->height());
    // The background covers what is shown, wherever the view stands.
    EXPECT_EQ(form.background()->geometry(), QRect(QPoint(0, area->verticalScrollBar()->value()), area->viewport()->size()));
    form.resize(1400, 820);
    EXPECT_TRUE(guitest::waitFor([&] { return !area->verticalScrollBar()->isVisible(); }));
    EXPECT_EQ(form.background()->geometry(), QRect(QPoint(0, 0), area->viewport()->size()));
}

TEST(BoardLayout, RestoredBoundsAreTheDesignedOuterSize) {
    Board board;
    BoardWindow form;
    form.showMaximized();
    ASSERT_TRUE(guitest::waitFor([&] { return form.windowHandle() && form.windowHandle()->isExposed(); }));
    const QPoint tile = form.tile(3)->pos();
    form.showNormal();
    // The window system applies the new size in its own time, so the frame is polled before its
    // exact place is checked.
    EXPECT_TRUE(guitest::waitFor([&] { return form.frameGeometry().size() == QSize(1320, 680); }));
    EXPECT_EQ(form.frameGeometry(), QRect(373, 124, 1320, 680));
    // The tiles keep their places; a centred title follows the new width.
    EXPECT_EQ(form.tile(3)->pos(), tile);
    EXPECT_EQ(form.titleLabel()->x(), core::CentredTitleLeft(1320, form.titleLabel()->width()));
}

// Records where each label stands when it is first drawn.
class FirstDraws : public QObject {
public:
    explicit FirstDraws(const BoardWindow& form) : form_(form) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override {
        // An invalid rectangle means "not drawn yet": only the first paint is stored, and later
        // repaints leave it alone.
        if (event->type() == QEvent::Paint)
            for (int i = 1; i <= 21; ++i)
                if (object == BoardTesting::label(form_, i) && !places[i].isValid()) places[i] = BoardTesting::label(form_, i)->geometry();
        // Returning false lets the event go on to its target; true would keep the widgets from
        // being painted.
        return false;
    }
    // Indexed by label number, 1 to 21; entry 0 stays unused.
    std::array<QRect, 22> places{};

private:
    const BoardWindow& form_;
};

TEST(BoardLayout, FirstFrameShowsEveryLabelSizedAndCentred) {
    for (const char* centred : {"是", "否"}) {
        auto values = workedSettings();
        values["zhubiaoti_juzhong"] = centred;
        Board board(values);
        BoardWindow form;
        FirstDraws draws(form);
        boardtest::showWhole(form);
        for (int i = 1; i <= 21; ++i) {
            EXPECT_TRUE(draws.places[i].isValid()) << i;
            // Equal geometry at the first paint and after everything has settled means that no
            // label visibly jumps or resizes, with a centred title or a fixed one.
            EXPECT_EQ(draws.places[i], BoardTesting::label(form, i)->geometry()) << "label " << i << ", centred " << centred;
        }
    }
}

TEST(BoardLayout, CallsAfterTheFirstFrameRunOnceWhenItIsDrawn) {
    Board board;
    BoardWindow form;
    FirstDraws draws(form);
    int calls = 0;
    bool drawnBefore = false;
    form.whenFirstFrameDrawn([&] {
        ++calls;
        // Names and title must both have been painted by the time the call runs, so it cannot come
        // in the middle of the first frame.
        drawnBefore = draws.places[1].isValid() && draws.places[21].isValid();
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);  // nothing is drawn before the window shows
    boardtest::showWhole(form);
    ASSERT_TRUE(guitest::waitFor([&] { return calls > 0; }));
    EXPECT_TRUE(drawnBefore);
    // Hiding and showing draws the window anew, but the earlier call must not run a second time. A
    // call registered after the first frame still runs, and runs once.
    form.hide();
    boardtest::showWhole(form);
    int late = 0;
    form.whenFirstFrameDrawn([&] { ++late; });
    ASSERT_TRUE(guitest::waitFor([&] { return late > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(late, 1);
}

// Long names and 12-digit scores stay inside their tiles, on the designed grid, on the
// smaller tiles a fit gives and on a board that lays itself out; a text that fits is drawn at
// its set size, and the board shows no scroll bar for a label.
TEST(BoardLayout, LongNamesAndScoresAreDrawnSmallerToFitTheirTiles) {
    const struct { const char* width; const char* height; const char* gap; const char* size; const char* autoLayout; } grids[] = {
        {"192", "262", "26", "30", nullptr},  // the designed grid
        {"150", "205", "20", "24", nullptr},  // smaller tiles, as a fit on a small screen gives them
        {"192", "262", "26", "30", "1"},      // laid out over the window
    };
    for (const auto& g : grids) {
        SCOPED_TRACE(std::string("tiles ") + g.width + " wide" + (g.autoLayout ? ", laid out" : ""));
        auto values = workedSettings();
        values["Pic_width"] = g.width;
        values["Pic_height"] = g.height;
        values["Pic1ToPic2_space"] = g.gap;
        values["duiming_fontsize"] = g.size;
        values["fenzhi_fontsize"] = g.size;
        values["zidong_shiying"] = g.autoLayout;
        Board data(values, {"勇往直前必胜队", "勇往直前队", "星火队", "勇往直前必胜队", "队", "凌云队", "启航队",
                            "智慧队", "先锋队", "探索队"});
        BoardWindow form;
        boardtest::showWhole(form);
        boardtest::setScore(form, 2, "123456789012");
        boardtest::setScore(form, 6, "-99999");
        form.requestRecentre();  // as a restore asks
        // Both conditions matter: the pass must be over, and the new score must have its measured
        // size, or the geometry below would still belong to the old text.
        ASSERT_TRUE(guitest::waitFor([&] { return !form.recentrePending() && !form.scoreLabel(2)->sizePending(); }));
        QApplication::processEvents();
        for (int slot = 1; slot <= 10; ++slot) {
            SCOPED_TRACE(slot);
            const QRect tile = form.tile(slot)->geometry();
            for (widgets::AALabel* label : {form.nameLabel(slot), form.scoreLabel(slot)}) {
                // Label texts are held as ANSI bytes, so they are converted before measuring; the
                // drawing font is the one after any shrinking.
                const int textWidth = QFontMetrics(label->drawingFont()).horizontalAdvance(core::fromAnsi(label->text()));
                // The margin on each side is a sixteenth of the tile, at least 2: a tile of 192
                // leaves 192 - 2 * 12 = 168 for the text, one of 150 leaves 150 - 2 * 9 = 132.
                EXPECT_LE(textWidth, tile.width() - 2 * std::max(2, tile.width() / 16)) << core::fromAnsi(label->text()).toStdString();
                EXPECT_GE(label->x(), tile.left()) << core::fromAnsi(label->text()).toStdString();
                EXPECT_LE(label->geometry().right(), tile.right()) << core::fromAnsi(label->text()).toStdString();
                const int setSize = label->fontSize();
                // Measures the same text at the configured size to tell which branch applies:
                // within the label's limit it must not be shrunk, beyond it it must be.
                const int atSetSize = QFontMetrics(boardtest::fontAt(*label, setSize)).horizontalAdvance(core::fromAnsi(label->text()));
                if (atSetSize <= label->widthLimit()) EXPECT_EQ(label->drawnSize(), setSize) << "a text that fits is drawn as set";
                else EXPECT_LT(label->drawnSize(), setSize);
            }
        }
        EXPECT_LT(form.nameLabel(1)->drawnSize(), form.nameLabel(1)->fontSize()) << "勇往直前必胜队 does not fit at its set size";
        EXPECT_LT(form.scoreLabel(2)->drawnSize(), form.scoreLabel(2)->fontSize()) << "nor do 12 digits";
        EXPECT_EQ(form.nameLabel(3)->drawnSize(), form.nameLabel(3)->fontSize());
        // Not checked when the board lays itself out, since the layout may then choose a font size
        // other than the setting's.
        if (!g.autoLayout) EXPECT_EQ(form.nameLabel(3)->fontSize(), std::atoi(g.size));
        // Shrinking the text leaves the label's height alone, so a long name and a short one in
        // the same row stay level.
        EXPECT_EQ(form.nameLabel(1)->height(), form.nameLabel(3)->height()) << "the rows keep their line";
        auto* scroll = form.findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << "no scroll bar for a label";
    }
}
