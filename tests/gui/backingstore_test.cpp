// Taking a window's frame memory before its first frame leaves that frame as drawn.
#include <gtest/gtest.h>

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include "widgets/backingstore.h"
#include "support/gui_support.h"

namespace {

// Warms the store while the window's first expose is handled, as the board does.
class WarmOnExpose : public QObject {
public:
    explicit WarmOnExpose(QWidget* window) : window_(window) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // The flag is set before the warm-up, so an expose arriving during it would not start
        // another.
        if (event->type() == QEvent::Expose && !warmed) {
            warmed = true;
            widgets::BackingStoreWarmUp warmUp(window_);
            storeSize = window_->backingStore()->size();
        }
        // The event goes on to the window, whose own handling comes after the warm-up.
        return false;
    }
    bool warmed = false;
    QSize storeSize;

private:
    QWidget* window_;
};

// Reaches the store's memory by opening a paint on it and copies the pixels before the paint ends.
// A store that is not a QImage gives a null image, which the test rejects.
QImage storeContents(QWidget* window) {
    QBackingStore* store = window->backingStore();
    store->beginPaint(QRegion(window->rect()));
    QPaintDevice* device = store->paintDevice();
    QImage copy = device && device->devType() == QInternal::Image ? static_cast<QImage*>(device)->copy() : QImage();
    store->endPaint();
    return copy;
}

}  // namespace

TEST(BackingStoreWarmUp, TheFirstFrameIsDrawnWhole) {
    QWidget window;
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(200, 30, 40));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(640, 360);
    // Creates the native window; until then windowHandle() is null, and the filter has to be in
    // place before show().
    window.winId();
    WarmOnExpose warm(&window);
    window.windowHandle()->installEventFilter(&warm);
    window.show();
    ASSERT_TRUE(guitest::waitFor([&] { return window.windowHandle()->isExposed(); }));
    // Lets events still queued be handled before the results are checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(warm.warmed);
    // The size was noted during the expose, so this shows that the store already fitted the window
    // then.
    EXPECT_EQ(warm.storeSize, window.size());

    const QImage frame = storeContents(&window);
    ASSERT_FALSE(frame.isNull());
    // The store counts device pixels: at a ratio of 2 the frame is 1280x720.
    ASSERT_EQ(frame.size(), window.size() * window.devicePixelRatio());
    // Counts the pixels that are not the window colour; a single one left blank or overwritten
    // fails the test.
    int other = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) other += frame.pixelColor(x, y) != QColor(200, 30, 40);
    EXPECT_EQ(other, 0);
}
