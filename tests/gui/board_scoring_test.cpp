// Presses and pointer moves on the real tiles.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <climits>

#include "core/placement.h"
#include "board_common.h"
#include "support/board_testing.h"
#include "widgets/cursors.h"

using boardtest::Board;
using boardtest::click;
using boardtest::workedSettings;

namespace {

// Starts from the worked settings and replaces three of them: the tile width, the step one press
// adds or takes, and the starting score. The map keeps the pointers and not copies of the text, so
// callers pass string literals, which outlive the board.
std::map<std::string, const char*> settingsWith(const char* width, const char* step, const char* start = "100") {
    auto values = workedSettings();
    values["Pic_width"] = width;
    values["jiajianfenzhi"] = step;
    values["chushifenzhi"] = start;
    return values;
}

// The plus and minus pointers are both drawn from pixmaps, so their shape is BitmapCursor for each
// and tells nothing apart. Only for that shape are the pixels and the hot spot compared; for the
// built-in shapes the shape is enough.
bool sameCursor(const QCursor& a, const QCursor& b) {
    if (a.shape() != b.shape()) return false;
    if (a.shape() != Qt::BitmapCursor) return true;
    return a.pixmap().toImage() == b.pixmap().toImage() && a.hotSpot() == b.hotSpot();
}

// Waits until no centring pass is outstanding. A failed ASSERT leaves only this helper, so the
// calling test is marked as failed but runs on.
void settle(BoardWindow& form) {
    ASSERT_TRUE(guitest::waitFor([&] { return !form.recentrePending(); }));
}

}  // namespace

// The midline is the width halved as an integer: 192 / 2 and 193 / 2 are both 96, so the two
// widths share the columns 95 (takes 5), 96 (no change) and 97 (adds 5). The last column of each
// row is width - 1, the tile's right edge.
TEST(BoardScoring, MidlineTableForEveryButton) {
    struct Case { int x, change; };
    const struct { const char* width; std::vector<Case> columns; } widths[] = {
        {"192", {{0, -5}, {95, -5}, {96, 0}, {97, 5}, {191, 5}}},
        {"193", {{0, -5}, {95, -5}, {96, 0}, {97, 5}, {192, 5}}},
    };
    for (const auto& w : widths) {
        Board board(settingsWith(w.width, "5"));
        BoardWindow form;
        boardtest::showWhole(form);
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            for (const Case& c : w.columns)
                for (int slot : {1, 7}) {
                    // Read afresh for each press, because the score carries over from one case to
                    // the next: with the left button slot 1 goes 100, 95, 90, 90, 95, 100.
                    const int before = core::StrToInt(form.scoreLabel(slot)->text());
                    const int passes = form.recentrePassCount();
                    click(form, slot, c.x, button);
                    EXPECT_EQ(core::StrToInt(form.scoreLabel(slot)->text()), before + c.change)
                        << "width " << w.width << " column " << c.x << " button " << button << " slot " << slot;
                    // The pass has to finish before the next press, as presses made while one is
                    // pending share it and the count would then rise by less than one a press.
                    settle(form);
                    // This holds for column 96 as well, where the score does not change.
                    EXPECT_EQ(form.recentrePassCount(), passes + 1) << "every press asks for the pass";
                }
    }
}

TEST(BoardScoring, PressesCountAgainstTileOnesMidline) {
    // Group E stops after tile 1 took its width and before the others copied it.
    auto values = settingsWith("100", "5");
    values["Pic1_top"] = nullptr;
    Board board(values);
    BoardWindow form;
    // The two widths must differ here, or the presses below could not show whose midline they are
    // counted against.
    ASSERT_EQ(form.tile(1)->width(), 100);
    ASSERT_EQ(form.tile(3)->width(), 192);
    click(form, 3, 60);  // right of tile 1's midline 50, left of tile 3's own 96
    EXPECT_EQ(form.scoreLabel(3)->text(), "105");
    // Column 50 is exactly tile 1's midline, so the score stays at 105. Against tile 3's own
    // midline of 96 it would have been a subtraction.
    click(form, 3, 50);
    EXPECT_EQ(form.scoreLabel(3)->text(), "105");
    // Moves use the tile's own midline.
    boardtest::send(form.tile(3), QEvent::MouseMove, Qt::NoButton, QPoint(60, 200));
    // Column 60 lies left of 96, so the pointer shows minus on the very column where the press
    // above added.
    EXPECT_TRUE(sameCursor(form.tile(3)->cursor(), widgets::MinusCursor()));
}

TEST(BoardScoring, DoubleClickCountsTwoPresses) {
    // Step 3 from 0 makes the count of presses readable: one press would leave 3, two leave 6, and
    // the double click on the left half takes both back to 0.
    Board board(settingsWith("192", "3", "0"));
    BoardWindow form;
    boardtest::showWhole(form);
    // Through the window, as the system delivers it: press, release, double click, release.
    auto at = [&](int x) { return form.tile(2)->mapTo(&form, QPoint(x, 250)); };
    QTest::mouseDClick(form.windowHandle(), Qt::LeftButton, {}, at(150));
    EXPECT_EQ(form.scoreLabel(2)->text(), "6");
    QTest::mouseDClick(form.windowHandle(), Qt::LeftButton, {}, at(10));
    EXPECT_EQ(form.scoreLabel(2)->text(), "0");
}

TEST(BoardScoring, ScoreTextsInOtherFormsAndNonNumbers) {
    // "$10" is read as hexadecimal 16, so a subtraction gives 15. A step of 0 still rewrites "007"
    // as "7". Texts that are no number stay as they are, and sums stop at the ends of the int
    // range: 2147483640 + 100 gives 2147483647, and adding -100 to -2147483640 gives -2147483648.
    const struct { const char* text; const char* step; int x; const char* after; } cases[] = {
        {"007", "1", 150, "8"},   {"007", "0", 10, "7"},    {"$10", "1", 10, "15"},
        {"2", "5", 10, "-3"},     {"", "1", 150, ""},        {"abc", "1", 10, "abc"},
        {"12a", "1", 150, "12a"}, {"chushifenzhi", "1", 150, "chushifenzhi"},
        {"2147483647", "1", 150, "2147483647"}, {"-2147483648", "1", 10, "-2147483648"},
        {"2147483640", "100", 150, "2147483647"}, {"-2147483640", "-100", 150, "-2147483648"},
    };
    Board board(settingsWith("192", "1"));
    BoardWindow form;
    boardtest::showWhole(form);
    for (const auto& c : cases) {
        // The step is changed on the open board, so one window serves all the cases and the step
        // given in its settings does not matter.
        BoardTesting::setScoreStep(form, core::StrToInt(c.step));
        boardtest::setScore(form, 4, c.text);
        // Taken after the text is set and right before the press, so the check below sees a pass
        // asked for even when the text is no number or is already at its limit.
        const int passes = form.recentrePassCount();
        click(form, 4, c.x);
        EXPECT_EQ(form.scoreLabel(4)->text(), c.after) << c.text << " step " << c.step;
        settle(form);
        EXPECT_EQ(form.recentrePassCount(), passes + 1) << c.text;
    }
}

TEST(BoardScoring, TenQuickPressesGiveOnePassThatSeesTheNewWidths) {
    Board board(settingsWith("192", "1", "0"));
    BoardWindow form;
    boardtest::showWhole(form);
    const int passes = form.recentrePassCount();
    const int oldWidth = form.scoreLabel(1)->width();
    // No settling between the presses: all ten have to fall into the one pending pass.
    for (int i = 0; i < 10; ++i) click(form, 1, 150);
    EXPECT_EQ(form.scoreLabel(1)->text(), "10");
    EXPECT_EQ(form.scoreLabel(1)->width(), oldWidth);  // the box keeps its size until drawn
    EXPECT_TRUE(form.recentrePending());
    settle(form);
    EXPECT_EQ(form.recentrePassCount(), passes + 1);
    widgets::AALabel* label = form.scoreLabel(1);
    EXPECT_GT(label->width(), oldWidth);
    EXPECT_EQ(label->width(), label->textSize().width());
    // The left edge is worked out from the width after the pass, so a pass that centred the label
    // by its old width would fail here.
    EXPECT_EQ(label->x(), core::CentredLeft(64, 192, label->width()));
}

// A press on a name or score label counts by where it falls on the tile beneath: the
// label's centre and both its edges, delivered through the window to whatever lies on top.
TEST(BoardScoring, APressOnALabelCountsByItsPlaceOnTheTile) {
    Board board(settingsWith("192", "1", "100"));
    BoardWindow form;
    boardtest::showWhole(form);
    form.activateWindow();
    const QCursor plus = widgets::PlusCursor(), minus = widgets::MinusCursor();
    for (int slot : {1, 8}) {
        // Three digits leave room for the presses below: ten steps of 1 cannot take 140 out of the
        // three-digit range. Settling puts the label in its final place before any point on it is
        // worked out.
        boardtest::setScore(form, slot, "140");
        settle(form);
        QWidget* tile = form.tile(slot);
        for (widgets::AALabel* label : {form.scoreLabel(slot), form.nameLabel(slot)}) {
            const int mid = label->height() / 2;
            for (const QPoint at : {label->rect().center(), QPoint(0, mid), QPoint(label->width() - 1, mid),
                                    QPoint(label->width() / 4, 0), QPoint(label->width() * 3 / 4, label->height() - 1)}) {
                const QPoint inWindow = label->mapTo(&form, at);
                ASSERT_EQ(form.childAt(inWindow), label) << "the label lies on top";
                // Both positions are mapped to the window first; their difference is the column on
                // the tile, whatever the label's own offset.
                const int x = label->mapTo(&form, at).x() - tile->mapTo(&form, QPoint()).x();
                const int before = std::stoi(form.scores().text(slot));
                // Presses count against tile 1's midline for every slot, so the expectation uses
                // tile 1 even when slot 8 is pressed.
                const core::PressDirection direction = core::DirectionAt(x, form.tile(1)->width() / 2);
                const int expected = before + (direction == core::PressDirection::Add        ? 1
                                               : direction == core::PressDirection::Subtract ? -1
                                                                                             : 0);
                QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, inWindow);
                EXPECT_EQ(form.scores().text(slot), std::to_string(expected))
                    << "slot " << slot << " " << label->objectName().toStdString() << " at " << at.x() << "," << at.y();
                QTest::mouseMove(form.windowHandle(), inWindow);
                boardtest::send(label, QEvent::MouseMove, Qt::NoButton, at);
                // On the midline itself a move leaves the pointer as it was, so there is no single
                // shape to expect.
                if (direction != core::PressDirection::None) {
                    EXPECT_TRUE(sameCursor(label->cursor(), direction == core::PressDirection::Add ? plus : minus))
                        << "the pointer over " << label->objectName().toStdString() << " at " << at.x();
                }
                settle(form);
            }
        }
        // A right press on the label counts as on the tile too.
        const std::string before = form.scores().text(slot);
        boardtest::send(form.scoreLabel(slot), QEvent::MouseButtonPress, Qt::RightButton, QPoint(0, 2));
        EXPECT_NE(form.scores().text(slot), before);
    }
}

// The score digits grow under the pointer: fast presses at one point keep counting.
TEST(BoardScoring, PressesOnTheDigitsKeepCountingAsTheyGrow) {
    Board board(settingsWith("192", "1", "990"));
    BoardWindow form;
    boardtest::showWhole(form);
    form.activateWindow();
    widgets::AALabel* score = form.scoreLabel(2);
    // The point is worked out once, while the score still has three digits, and stays fixed in the
    // window. The score reaches 1000 at the tenth press, and the remaining ten must still count
    // although the label under the point has changed.
    const QPoint inWindow = score->mapTo(&form, QPoint(score->width() - 3, score->height() / 2));
    const bool adds = inWindow.x() - form.tile(2)->mapTo(&form, QPoint()).x() > form.tile(1)->width() / 2;
    ASSERT_TRUE(adds) << "the digits' right end lies right of the midline";
    for (int i = 0; i < 20; ++i) QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, inWindow);
    EXPECT_EQ(form.scores().text(2), "1010");
}

TEST(BoardScoring, PointerShapesFollowTheTilesOwnMidline) {
    Board board(settingsWith("193", "1"));
    BoardWindow form;
    boardtest::showWhole(form);
    // Qt sets this attribute on a widget that has a cursor of its own instead of its parent's.
    // Tile 1 has one, the arrow, before any move.
    EXPECT_TRUE(form.tile(1)->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(form.tile(1)->cursor().shape(), Qt::ArrowCursor);
    const QCursor plus = widgets::PlusCursor(), minus = widgets::MinusCursor();
    // The order of the rows matters. Column 96 is the midline of 193 and keeps the last shape, so
    // it shows minus after column 10 and plus after column 97.
    const struct { int x; const QCursor* expected; } moves[] = {
        {10, &minus}, {96, &minus}, {97, &plus}, {96, &plus}, {95, &minus}, {192, &plus},
    };
    for (int slot : {1, 10}) {
        QWidget* tile = form.tile(slot);
        for (const auto& m : moves) {
            boardtest::send(tile, QEvent::MouseMove, Qt::NoButton, QPoint(m.x, 200));
            EXPECT_TRUE(sameCursor(tile->cursor(), *m.expected)) << "slot " << slot << " column " << m.x;
        }
    }
    // A move over one tile leaves the others alone.
    EXPECT_FALSE(form.tile(5)->testAttribute(Qt::WA_SetCursor));
}

namespace {

// Every region painted on the board, in client-area coordinates.
class PaintedRegion : public QObject {
public:
    // Installed on the application, the filter sees the paint events of every widget; Qt drops it
    // when this object is destroyed.
    explicit PaintedRegion(QWidget* client) : client_(client) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            if (auto* w = qobject_cast<QWidget*>(object); w && (w == client_ || w->parentWidget() == client_))
                region += static_cast<QPaintEvent*>(event)->region().translated(w == client_ ? QPoint() : w->pos()),
                    ++paints;
        // Returning false lets the widget go on to paint itself.
        return false;
    }
    // Delivers what is pending until three rounds of events in a row paint nothing: work a
    // timer starts may post its repaint for the round after.
    [[nodiscard]] bool settled() {
        // Any paint sets the count back to 0, so only three quiet rounds in a row end the wait.
        int quiet = 0;
        return guitest::waitFor([&] {
            const int before = paints;
            QApplication::processEvents();
            quiet = paints == before ? quiet + 1 : 0;
            return quiet >= 3;
        });
    }
    QRegion region;
    // Counted apart from the region, which does not grow when the same area is painted twice.
    int paints = 0;

private:
    QWidget* client_;
};

}  // namespace

TEST(BoardScoring, APressRepaintsOnlyTheChangedLabel) {
    Board board(settingsWith("192", "1", "9"));
    BoardWindow form;
    boardtest::showWhole(form);
    // A large background is drawn quickly at first and repainted whole once its smooth copy
    // is made after the first frame: that repaint comes first.
    const widgets::PictureBox* background = form.background();
    ASSERT_TRUE(guitest::waitFor([&] { return background->picture()->stretchedIfMade(background->size()); }));
    widgets::AALabel* label = form.scoreLabel(7);
    PaintedRegion painted(form.clientArea());
    ASSERT_TRUE(painted.settled());
    // Only the region is emptied; settled() compares the paint count with its own earlier value,
    // so that may run on.
    painted.region = {};
    const QRect before = label->geometry();
    click(form, 7, 150);  // 9 becomes 10: wider, and centred again
    settle(form);
    ASSERT_TRUE(painted.settled());
    EXPECT_EQ(label->text(), "10");
    EXPECT_GT(label->width(), before.width());
    // Without this check a board that painted nothing would pass the next one.
    EXPECT_FALSE(painted.region.isEmpty());
    // The old place belongs to the allowed area too, since whatever the label uncovers by moving
    // has to be redrawn.
    EXPECT_TRUE((painted.region - (QRegion(before) + QRegion(label->geometry()))).isEmpty())
        << "painted " << painted.region.boundingRect().x() << "," << painted.region.boundingRect().width();
}
