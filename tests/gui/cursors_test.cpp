/*
 * Checks the plus and minus cursor pictures pixel by pixel, then the cursors made from them. Each
 * picture test lists sample spots with the kind of colour expected there, compares them one at a
 * time, and finally requires everything outside the drawing's bounding box to be transparent. The
 * cursor test depends on order: before registration both cursors are plain arrows, and afterwards
 * they must carry the same pictures and a common hot spot. The last test judges nothing about the
 * drawing; it writes enlarged copies to the current directory for a person to look at.
 */
#include "widgets/cursors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>

namespace {

using widgets::MinusCursorImage;
using widgets::PlusCursorImage;

enum class Kind { Yellow, Red, Outline, DarkShadow, GreyShadow, Clear };

const char* nameOf(Kind kind) {
    switch (kind) {
    case Kind::Yellow: return "yellow";
    case Kind::Red: return "red";
    case Kind::Outline: return "outline";
    case Kind::DarkShadow: return "dark shadow";
    case Kind::GreyShadow: return "grey shadow";
    case Kind::Clear: return "clear";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // that warns about unhandled enumerators can point out a kind added later.
    return "?";
}

struct Spot {
    int x, y;
    Kind kind;
};

// Four of the kinds are exact colours, the clear one is judged by alpha alone, and the dark shadow
// is a range: alpha from 1 to 128 and no channel above 64, so its strength may vary from pixel to
// pixel. Failures do not stop the test, so one run reports every wrong spot.
void expectSpot(const QImage& image, const Spot& spot) {
    const QColor c = image.pixelColor(spot.x, spot.y);
    const auto where = ::testing::Message() << nameOf(spot.kind) << " at column " << spot.x
                                            << ", row " << spot.y << ": " << c.red() << ","
                                            << c.green() << "," << c.blue() << "," << c.alpha();
    switch (spot.kind) {
    case Kind::Yellow: EXPECT_EQ(c, QColor(255, 255, 0, 255)) << where; break;
    case Kind::Red: EXPECT_EQ(c, QColor(255, 0, 0, 255)) << where; break;
    case Kind::Outline: EXPECT_EQ(c, QColor(252, 252, 251, 255)) << where; break;
    case Kind::GreyShadow: EXPECT_EQ(c, QColor(192, 192, 192, 255)) << where; break;
    case Kind::DarkShadow:
        EXPECT_GT(c.alpha(), 0) << where;
        EXPECT_LE(c.alpha(), 128) << where;
        EXPECT_LE(std::max({c.red(), c.green(), c.blue()}), 64) << where;
        break;
    case Kind::Clear: EXPECT_EQ(c.alpha(), 0) << where; break;
    }
}

// Everything outside the drawing's box (left, top, right, bottom) is clear.
void expectClearOutside(const QImage& image, QRect box) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // A QRect built from two corner points includes both of them, so the box's own edge
            // columns and rows are not checked here.
            if (box.contains(x, y)) continue;
            EXPECT_EQ(image.pixelColor(x, y).alpha(), 0) << x << "," << y;
        }
}

TEST(Cursors, PlusSign) {
    const QImage image = PlusCursorImage();
    ASSERT_EQ(image.size(), QSize(32, 32));
    ASSERT_TRUE(image.hasAlphaChannel());
    const Spot spots[] = {
        // bars: both ends and the crossing
        {7, 15, Kind::Yellow}, {24, 15, Kind::Yellow}, {7, 16, Kind::Yellow}, {24, 16, Kind::Yellow},
        {15, 8, Kind::Yellow}, {16, 8, Kind::Yellow}, {15, 24, Kind::Yellow}, {16, 24, Kind::Yellow},
        {15, 16, Kind::Yellow}, {11, 16, Kind::Yellow}, {16, 20, Kind::Yellow},
        // outline one beyond each end and each edge, and at the corners
        {6, 15, Kind::Outline}, {6, 16, Kind::Outline}, {25, 15, Kind::Outline}, {25, 16, Kind::Outline},
        {15, 7, Kind::Outline}, {16, 7, Kind::Outline}, {15, 25, Kind::Outline}, {16, 25, Kind::Outline},
        {10, 14, Kind::Outline}, {10, 17, Kind::Outline}, {21, 14, Kind::Outline}, {21, 17, Kind::Outline},
        {14, 10, Kind::Outline}, {17, 10, Kind::Outline}, {14, 21, Kind::Outline}, {17, 21, Kind::Outline},
        {6, 14, Kind::Outline}, {25, 17, Kind::Outline}, {14, 7, Kind::Outline}, {17, 25, Kind::Outline},
        {14, 14, Kind::Outline}, {17, 17, Kind::Outline},
        // shadow around the outline
        {5, 15, Kind::DarkShadow}, {26, 16, Kind::DarkShadow}, {15, 6, Kind::DarkShadow},
        {16, 26, Kind::DarkShadow}, {10, 13, Kind::DarkShadow}, {10, 18, Kind::DarkShadow},
        {13, 10, Kind::DarkShadow}, {18, 21, Kind::DarkShadow}, {13, 13, Kind::DarkShadow},
        // clear between the arms and far away
        {20, 20, Kind::Clear}, {11, 11, Kind::Clear}, {22, 10, Kind::Clear}, {0, 0, Kind::Clear},
        {31, 31, Kind::Clear}, {4, 15, Kind::Clear}, {15, 5, Kind::Clear},
    };
    for (const Spot& spot : spots) expectSpot(image, spot);
    // The outline spans columns 6 to 25 and rows 7 to 25; one pixel of shadow on each side widens
    // that to 5 to 26 and 6 to 26.
    expectClearOutside(image, QRect(QPoint(5, 6), QPoint(26, 26)));
}

// The shadow is the outline's box moved one pixel right and one down: columns 5 to 25 and rows 14
// to 18 become 6 to 26 and 15 to 19. That is why (26, 14) and (5, 19) are clear while (26, 15) and
// (6, 19) are grey.
TEST(Cursors, MinusSign) {
    const QImage image = MinusCursorImage();
    ASSERT_EQ(image.size(), QSize(32, 32));
    ASSERT_TRUE(image.hasAlphaChannel());
    const Spot spots[] = {
        {6, 15, Kind::Red}, {24, 15, Kind::Red}, {6, 17, Kind::Red}, {24, 17, Kind::Red},
        {15, 16, Kind::Red},
        {5, 15, Kind::Outline}, {5, 17, Kind::Outline}, {25, 15, Kind::Outline}, {25, 17, Kind::Outline},
        {10, 14, Kind::Outline}, {10, 18, Kind::Outline}, {5, 14, Kind::Outline}, {25, 14, Kind::Outline},
        {5, 18, Kind::Outline}, {25, 18, Kind::Outline},
        // shadow along the right and the bottom only
        {26, 15, Kind::GreyShadow}, {26, 17, Kind::GreyShadow}, {26, 19, Kind::GreyShadow},
        {6, 19, Kind::GreyShadow}, {15, 19, Kind::GreyShadow},
        {4, 16, Kind::Clear}, {10, 13, Kind::Clear}, {26, 14, Kind::Clear}, {5, 19, Kind::Clear},
        {27, 16, Kind::Clear}, {15, 20, Kind::Clear}, {15, 8, Kind::Clear}, {0, 0, Kind::Clear},
        {31, 31, Kind::Clear},
    };
    for (const Spot& spot : spots) expectSpot(image, spot);
    expectClearOutside(image, QRect(QPoint(5, 14), QPoint(26, 19)));
}

// The arrow checks hold only if nothing has registered the cursors earlier in the same process, so
// no other test here may call RegisterScreenCursors before this one.
TEST(Cursors, ScreenCursorsHaveTheirImagesAndHotSpot) {
    // not registered yet
    EXPECT_EQ(widgets::PlusCursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(widgets::MinusCursor().shape(), Qt::ArrowCursor);
    widgets::RegisterScreenCursors();
    const struct {
        const char* name;
        // Kept as a function and called inside the loop, so each cursor is fetched after the
        // registration.
        QCursor (*cursor)();
        QImage image;
    } cases[] = {{"plus", widgets::PlusCursor, PlusCursorImage()}, {"minus", widgets::MinusCursor, MinusCursorImage()}};
    for (const auto& c : cases) {
        const QCursor cursor = c.cursor();
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << c.name;
        // Column 15, row 16 lies on the drawn sign in both pictures: in the crossing of the plus
        // and on the middle row of the minus.
        EXPECT_EQ(cursor.hotSpot(), QPoint(15, 16)) << c.name;
        // QImage treats pictures of different formats as unequal in general, and the trip through
        // a pixmap may change the format, so both sides are brought to the same one first.
        const QImage shown = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, c.image.convertToFormat(QImage::Format_ARGB32)) << c.name;
    }
}

// Leaves both images, eight times enlarged, beside the test for looking at.
TEST(Cursors, WritesEnlargedPictures) {
    const struct {
        const char* name;
        QImage image;
    } cases[] = {{"cursor-plus.png", PlusCursorImage()}, {"cursor-minus.png", MinusCursorImage()}};
    for (const auto& c : cases) {
        QImage shown(256, 256, QImage::Format_ARGB32);
        shown.fill(QColor(40, 90, 160));  // a mid blue, so white and shadow both show
        // 256 is 8 * 32, and the fast transformation takes the nearest pixel without smoothing, so
        // each source pixel becomes a sharp 8 by 8 block.
        QImage big = c.image.scaled(256, 256, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const QColor p = big.pixelColor(x, y);
                const QColor b = shown.pixelColor(x, y);
                // Blends by hand as p * a + b * (1 - a). Black at alpha 128 gives a of about
                // 0.502, so the backing 40, 90, 160 becomes 19, 44, 79 after int() cuts off the
                // fraction; a clear pixel leaves the blue as it is.
                const double a = p.alphaF();
                shown.setPixelColor(x, y, QColor(int(p.red() * a + b.red() * (1 - a)),
                                                 int(p.green() * a + b.green() * (1 - a)),
                                                 int(p.blue() * a + b.blue() * (1 - a))));
            }
        EXPECT_TRUE(shown.save(QDir::current().filePath(c.name))) << c.name;
    }
}

}  // namespace
