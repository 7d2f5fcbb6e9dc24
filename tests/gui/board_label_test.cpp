// The anti-aliased label: its box, colours and fonts.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>

#include "board_common.h"
#include "widgets/colour.h"

using widgets::AALabel;

// The label keeps two sizes apart: the box it was given and the box its text needs. Changing the
// text or the font size only marks the size as pending, and the next paint applies it. Each step
// here therefore checks the old size first, then paints and checks again.
TEST(AALabel, TakesTheSizeOfItsTextOnlyWhenDrawn) {
    QWidget parent;
    parent.resize(600, 200);
    AALabel* label = new AALabel(&parent);
    label->setGeometry(10, 10, 45, 46);
    parent.show();
    ASSERT_TRUE(guitest::waitFor([&] { return parent.windowHandle()->isExposed(); }));
    // The box is set a second time because the paint on showing may already have fitted it to the
    // empty text.
    label->setGeometry(10, 10, 45, 46);
    label->setText("12345");
    EXPECT_EQ(label->size(), QSize(45, 46));  // not drawn yet
    EXPECT_TRUE(label->sizePending());
    label->repaint();
    const QFontMetrics metrics(label->drawingFont());
    EXPECT_EQ(label->size(), QSize(metrics.horizontalAdvance("12345"), metrics.height()));
    EXPECT_FALSE(label->sizePending());
    // A font change waits for the draw too.
    const QSize before = label->size();
    label->setFontSize(60);
    EXPECT_EQ(label->size(), before);
    label->repaint();
    EXPECT_GT(label->height(), before.height());
    // An emptied label has no width and still grows back when given a text.
    label->setText("");
    label->repaint();
    EXPECT_EQ(label->width(), 0);
    label->setText("7");
    // A widget of zero width gets no paint from a direct repaint, so the growth has to come
    // through the event loop, and the test waits for it.
    ASSERT_TRUE(guitest::waitFor([&] { return label->width() > 0; }));
    EXPECT_EQ(label->width(), QFontMetrics(label->drawingFont()).horizontalAdvance("7"));
}

// The lowest byte is red, the next green, the third blue: 3937500 is 0x3C14DC, so red is 0xDC =
// 220, green 0x14 = 20 and blue 0x3C = 60. Bits above the third byte are ignored, which makes both
// 536870911 (0x1FFFFFFF) and -1 white.
TEST(AALabel, ColoursAreRedInTheLowestByte) {
    const struct { int32_t value; QColor colour; } cases[] = {
        {0x0000FF, QColor(255, 0, 0)},   {0xFF0000, QColor(0, 0, 255)},  {3937500, QColor(220, 20, 60)},
        {0xF0FBFF, QColor(255, 251, 240)}, {536870911, QColor(255, 255, 255)}, {-1, QColor(255, 255, 255)},
    };
    for (const auto& c : cases) EXPECT_EQ(widgets::drawnColourOf(c.value), c.colour) << c.value;
}

TEST(AALabel, DrawsSmoothedTextInItsColourOnATransparentBackground) {
    QWidget parent;
    parent.resize(300, 100);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0, 0, 0));
    parent.setPalette(palette);
    parent.setAutoFillBackground(true);
    AALabel* label = new AALabel(&parent);
    label->setFontFace(boardtest::ansi("方正大黑_GBK"));  // not installed: the Chinese fallback draws
    label->setFontColor(0x0000FF);
    label->setText(boardtest::ansi("队"));
    // The box is deliberately too small for the glyph; the repaint further down enlarges it, and
    // the pixel loops use that enlarged size.
    label->setGeometry(0, 0, 10, 10);
    parent.show();
    ASSERT_TRUE(guitest::waitFor([&] { return parent.windowHandle()->isExposed(); }));
    label->repaint();
    // Grabbing the parent paints its black background and then the label over it, so a pixel the
    // label leaves alone stays black.
    const QImage shot = parent.grab().toImage();
    int red = 0, partial = 0, other = 0;
    for (int y = 0; y < label->height(); ++y)
        for (int x = 0; x < label->width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() > 250 && c.green() < 5) ++red;
            else if (c.red() > 0 && c.green() < 5 && c.blue() < 5) ++partial;
            else if (c != QColor(0, 0, 0)) ++other;
        }
    EXPECT_GT(red, 50);      // glyph strokes
    EXPECT_GT(partial, 10);  // smoothed edges
    EXPECT_EQ(other, 0);     // the background shows around them
    // 0x961F is the code point of the character drawn above. Without this check, a box drawn for a
    // missing glyph could also satisfy the pixel counts.
    EXPECT_TRUE(QRawFont::fromFont(label->drawingFont()).supportsCharacter(QChar(0x961F)));
}

// A face is named once in the font list, and a measured size follows every change of text,
// size or face.
TEST(AALabel, NamesEachFaceOnceAndMeasuresAfreshAfterEachChange) {
    // This label is never shown, so textSize() has to measure without a paint. Each expectation
    // builds new metrics from the current drawing font, which would expose a measurement left over
    // from an earlier text, size or face.
    AALabel label;
    label.setFontFace(boardtest::ansi("WenQuanYi Micro Hei"));
    EXPECT_EQ(label.drawingFont().families().count(QStringLiteral("WenQuanYi Micro Hei")), 1);
    const auto expected = [&](const char* text) {
        const QFontMetrics metrics(label.drawingFont());
        return QSize(metrics.horizontalAdvance(QString::fromUtf8(text)), metrics.height());
    };
    label.setText(boardtest::ansi("星火队"));
    EXPECT_EQ(label.textSize(), expected("星火队"));
    label.setText(boardtest::ansi("星火队队"));
    EXPECT_EQ(label.textSize(), expected("星火队队"));
    label.setFontSize(60);
    EXPECT_EQ(label.textSize(), expected("星火队队"));
    label.setFontFace(boardtest::ansi("DejaVu Sans"));
    label.setText("Team 7");
    const QSize latin = label.textSize();
    EXPECT_EQ(latin, expected("Team 7"));
    label.setFontFace(boardtest::ansi("WenQuanYi Micro Hei"));
    EXPECT_EQ(label.textSize(), expected("Team 7"));
    // If both faces gave the same size, the check before this one could pass with a stale
    // measurement; this line rules that out.
    EXPECT_NE(label.textSize(), latin);
}
