/*
 * Checks media::Stretched against two references: a floating-point area average worked out here,
 * for shrinking, and Qt's smooth scaling, for a smooth picture, for enlarging and for a 24-bit
 * format. The shrinking test feeds it seeded noise, in which neighbouring pixels are unrelated, so
 * a wrong weight shows and a failure repeats exactly. Those comparisons allow a small difference
 * per byte, while the cases that must match Qt's result or the source itself are compared for
 * equality.
 */
#include "media/stretch.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Works for 32-bit formats only, because each row is written as QRgb values.
QImage noise(QSize size, QImage::Format format, quint32 seed) {
    QImage image(size, format);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const QRgb colour = random.generate();
            // In a premultiplied pixel no colour may exceed alpha, which random bits rarely
            // respect, so qPremultiply scales them down. RGB32 gets an opaque alpha byte instead.
            line[x] = format == QImage::Format_RGB32 ? (colour | 0xFF000000u) : qPremultiply(colour);
        }
    }
    return image;
}

// The average of the source over each target pixel's area, in floating point.
QImage areaAverage(const QImage& source, QSize size) {
    QImage out(size, source.format());
    // Source pixels per target pixel on each axis; 40 rows brought to 7 give sy = 5.714.
    const double sx = double(source.width()) / size.width(), sy = double(source.height()) / size.height();
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            double sum[4] = {};
            // Starts at the source row holding the target's top edge. The test against the height
            // stops a product rounded slightly upwards from reading past the last row.
            for (int v = int(y * sy); v < source.height() && v < (y + 1) * sy; ++v) {
                // The part of row v inside the target row. With sy = 5.714, target row 0 takes
                // rows 0 to 4 whole and 0.714 of row 5, and target row 1 begins with the other
                // 0.286.
                const double h = std::min<double>(v + 1, (y + 1) * sy) - std::max<double>(v, y * sy);
                for (int u = int(x * sx); u < source.width() && u < (x + 1) * sx; ++u) {
                    const double w = (std::min<double>(u + 1, (x + 1) * sx) - std::max<double>(u, x * sx)) * h;
                    const uchar* p = source.constScanLine(v) + u * 4;
                    for (int c = 0; c < 4; ++c) sum[c] += w * p[c];
                }
            }
            // The weights of one target pixel add up to sx * sy, so this division gives the mean.
            // Bytes are averaged without regard to channel order, which suits premultiplied
            // colours.
            for (int c = 0; c < 4; ++c) out.scanLine(y)[x * 4 + c] = uchar(std::lround(sum[c] / (sx * sy)));
        }
    return out;
}

// Both images need the same size and four bytes per pixel, since b is read by the bounds of a.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int i = 0; i < a.width() * 4; ++i)
            largest = std::max(largest, std::abs(int(a.constScanLine(y)[i]) - int(b.constScanLine(y)[i])));
    return largest;
}

}  // namespace

struct ShrinkCase {
    QSize from, to;
    QImage::Format format;
};

TEST(Stretched, ShrinkingAveragesTheAreaEachPixelCovers) {
    const ShrinkCase cases[] = {
        {{384, 524}, {192, 262}, QImage::Format_ARGB32_Premultiplied},  // halved
        {{384, 524}, {331, 451}, QImage::Format_ARGB32_Premultiplied},  // a fraction of a pixel each
        {{97, 61}, {13, 60}, QImage::Format_RGB32},                     // very unequal sides
        {{50, 40}, {50, 7}, QImage::Format_RGB32},                      // one side kept
        {{31, 17}, {1, 1}, QImage::Format_ARGB32_Premultiplied},        // all to one pixel
    };
    for (const ShrinkCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.width() << "x" << c.from.height() << " to " << c.to.width()
                                        << "x" << c.to.height());
        const QImage source = noise(c.from, c.format, quint32(c.to.width() * 1000 + c.to.height()));
        const QImage shrunk = media::Stretched(source, c.to);
        // Asserted, not expected: with another size or format the byte comparison below would read
        // the wrong memory.
        ASSERT_EQ(shrunk.size(), c.to);
        ASSERT_EQ(shrunk.format(), c.format);
        EXPECT_LE(largestDifference(shrunk, areaAverage(source, c.to)), 1);
        for (int y = 0; y < shrunk.height(); ++y)
            for (int x = 0; x < shrunk.width(); ++x) {
                // For the premultiplied format pixel() returns the stored value, so the check
                // below sees whether rounding lifted a colour above its alpha.
                const QRgb p = shrunk.pixel(x, y);
                if (c.format == QImage::Format_RGB32) ASSERT_EQ(qAlpha(p), 255);
                else ASSERT_TRUE(qRed(p) <= qAlpha(p) && qGreen(p) <= qAlpha(p) && qBlue(p) <= qAlpha(p));
            }
    }
}

TEST(Stretched, LooksAsTheToolkitsSmoothScalingDoes) {
    // A smooth picture, as a tile or a background is: the two scalers differ by rounding only.
    QImage source(384, 524, QImage::Format_ARGB32_Premultiplied);
    // setPixel stores the value unchanged in this format, so it has to be premultiplied first.
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qPremultiply(qRgba(x * 255 / 383, y * 255 / 523, (x + y) % 256, 128 + y % 128)));
    for (const QSize to : {QSize(192, 262), QSize(300, 400)}) {
        const QImage ours = media::Stretched(source, to);
        const QImage toolkit = source.scaled(to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LE(largestDifference(ours, toolkit), 3) << to.width() << "x" << to.height();
    }
}

TEST(Stretched, EnlargingAndOtherFormatsAreTheToolkitsAndNothingIsNothing) {
    const QImage small = noise({20, 10}, QImage::Format_ARGB32_Premultiplied, 1);
    // The second size shrinks the width but raises the height: one growing side is enough to
    // expect Qt's result.
    for (const QSize to : {QSize(40, 20), QSize(10, 30)})
        EXPECT_EQ(media::Stretched(small, to), small.scaled(to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // RGB888 has three bytes per pixel, which noise cannot write, so the picture is made as RGB32
    // and converted.
    const QImage plain = noise({20, 10}, QImage::Format_RGB32, 2).convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(media::Stretched(plain, {10, 5}), plain.scaled(10, 5, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

    EXPECT_EQ(media::Stretched(small, small.size()), small);
    EXPECT_TRUE(media::Stretched(small, {0, 5}).isNull());
    EXPECT_TRUE(media::Stretched(QImage(), {5, 5}).isNull());
}
