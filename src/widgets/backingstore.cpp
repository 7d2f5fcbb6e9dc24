/*
 * Writes one byte in each 4096-byte step of a window's image store, so that its memory is already
 * handed out when the first frame is drawn. The constructor sizes the store and starts the writes,
 * which may go on after it returns; the destructor waits for them.
 */
#include "widgets/backingstore.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>
#include <system_error>

namespace widgets {

BackingStoreWarmUp::BackingStoreWarmUp(QWidget* window) {
    QBackingStore* store = window ? window->backingStore() : nullptr;
    if (!store) return;
    if (store->size() != window->size()) store->resize(window->size());  // as the next frame does
    store->beginPaint(QRegion(window->rect()));
    QPaintDevice* device = store->paintDevice();
    if (device && device->devType() == QInternal::Image) {
        // The whole store is drawn afresh in the frame, so what is written here never shows.
        QImage* image = static_cast<QImage*>(device);
        uchar* bytes = image->bits();
        const qsizetype total = image->sizeInBytes();
        constexpr int kParts = 6;
        constexpr qsizetype kPage = 4096;
        // The parts meet without gaps and the last ends at the total: 100 bytes split at 16, 33,
        // 50, 66 and 83.
        for (int i = 0; i < kParts && bytes; ++i) {
            const qsizetype from = total * i / kParts, to = total * (i + 1) / kParts;
            try {
                parts_.push_back(std::async(std::launch::async, [bytes, from, to] {
                    for (qsizetype at = from; at < to; at += kPage) bytes[at] = 0;
                }));
            } catch (const std::system_error&) {
                // No thread could be started, so this part is written here before the constructor
                // returns.
                for (qsizetype at = from; at < to; at += kPage) bytes[at] = 0;
            }
        }
    }
    store->endPaint();
}

BackingStoreWarmUp::~BackingStoreWarmUp() {
    for (auto& part : parts_) part.wait();
}

}  // namespace widgets
