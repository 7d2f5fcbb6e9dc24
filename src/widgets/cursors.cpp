/*
 * Draws a plus and a minus pointer from 32 x 32 pixel masks and keeps them as ready cursors. Each
 * image function fills the bars, derives outline and shadow masks from them and paints these onto
 * a transparent image. RegisterScreenCursors() puts the cursors into one shared store, from which
 * PlusCursor() and MinusCursor() copy. It needs the application object, because it makes pixmaps.
 */
#include "widgets/cursors.h"

#include <QCoreApplication>
#include <QPixmap>

#include <array>
#include <optional>

namespace widgets {

namespace {

constexpr int kSide = 32;
constexpr int kHotX = 15;
constexpr int kHotY = 16;

const QRgb kOutline = qRgba(252, 252, 251, 255);

using Mask = std::array<std::array<bool, kSide>, kSide>;  // [row][column]

// Both ends are included and nothing is clipped, so the corners must lie within 0..31.
void fill(Mask& mask, int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) mask[y][x] = true;
}

bool inside(int x, int y) { return x >= 0 && y >= 0 && x < kSide && y < kSide; }

// The pixels next to `mask` (the eight neighbours) that are not in it.
Mask ring(const Mask& mask) {
    Mask result{};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            if (mask[y][x]) continue;
            for (int dy = -1; dy <= 1 && !result[y][x]; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (inside(x + dx, y + dy) && mask[y + dy][x + dx]) {
                        // The break leaves only the inner loop; the outer one stops on its own
                        // test of result.
                        result[y][x] = true;
                        break;
                    }
        }
    return result;
}

Mask unite(const Mask& a, const Mask& b) {
    Mask result;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) result[y][x] = a[y][x] || b[y][x];
    return result;
}

void paint(QImage& image, const Mask& mask, QRgb colour) {
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (mask[y][x]) image.setPixel(x, y, colour);
}

QImage blank() {
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and painting touches only those in a mask.
    image.fill(Qt::transparent);
    return image;
}

struct ScreenCursors {
    std::optional<QCursor> plus, minus;
};

ScreenCursors& screenCursors() {
    static ScreenCursors cursors;
    return cursors;
}

// The cursors hold pixmaps, which must go before the application object does.
void dropScreenCursors() { screenCursors() = {}; }

QCursor orArrow(const std::optional<QCursor>& cursor) { return cursor ? *cursor : QCursor(Qt::ArrowCursor); }

}  // namespace

QImage PlusCursorImage() {
    Mask bars{};
    fill(bars, 7, 15, 24, 16);
    fill(bars, 15, 8, 16, 24);
    const Mask outline = ring(bars);
    // A second ring, around bars and outline together: the bar from column 7 to 24 has its outline
    // at 6 and 25 and its shadow at 5 and 26.
    const Mask shadow = ring(unite(bars, outline));
    QImage image = blank();
    paint(image, shadow, qRgba(0, 0, 0, 72));
    paint(image, outline, kOutline);
    paint(image, bars, qRgba(255, 255, 0, 255));
    return image;
}

QImage MinusCursorImage() {
    Mask bar{};
    fill(bar, 6, 15, 24, 17);
    const Mask outline = ring(bar);
    const Mask body = unite(bar, outline);
    // The body moved one pixel right and down, where the body itself is not.
    Mask shadow{};
    // Starting at 1 keeps the index - 1 within the mask. The body covers columns 5..25 and rows
    // 14..18, so the shadow is an edge along column 26 and row 19.
    for (int y = 1; y < kSide; ++y)
        for (int x = 1; x < kSide; ++x) shadow[y][x] = body[y - 1][x - 1] && !body[y][x];
    QImage image = blank();
    paint(image, shadow, qRgba(192, 192, 192, 255));
    paint(image, outline, kOutline);
    paint(image, bar, qRgba(255, 0, 0, 255));
    return image;
}

void RegisterScreenCursors() {
    auto& cursors = screenCursors();
    // Read before plus is assigned, so that a repeated call replaces the cursors without adding
    // the clean-up routine twice.
    const bool first = !cursors.plus;
    cursors.plus = QCursor(QPixmap::fromImage(PlusCursorImage()), kHotX, kHotY);
    cursors.minus = QCursor(QPixmap::fromImage(MinusCursorImage()), kHotX, kHotY);
    if (first) qAddPostRoutine(dropScreenCursors);
}

QCursor PlusCursor() { return orArrow(screenCursors().plus); }
QCursor MinusCursor() { return orArrow(screenCursors().minus); }

}  // namespace widgets
