/*
 * Decodes a picture on first use, keeps copies of it stretched to recently asked sizes, and paints
 * the one that matches the widget's size. A paint looks in the cache first; on a miss, a small
 * picture is stretched on the spot, while a large one is drawn roughly and smoothed on a pool
 * thread, whose result is posted back and triggers a repaint. Workers handle only QImage; the
 * cache and its QPixmaps are touched on the threads that call Picture and on the application
 * object's thread.
 */
#include "platform/picturebox.h"

#include <QMouseEvent>
#include <algorithm>
#include <QPaintEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>
#include <system_error>

namespace platform {

Picture::Picture(QImage image) : image_(std::move(image)) {}

Picture::Picture(std::function<QImage()> decode) : decode_(std::move(decode)) {}

// The decoder is dropped only after it returns, so one that throws is run again on the next call,
// while a null image it returns is kept.
const QImage& Picture::image() const {
    if (decode_) {
        image_ = decode_();
        decode_ = nullptr;
    }
    return image_;
}

namespace {

QImage stretch(const QImage& source, QSize size) {
    if (source.isNull() || size.isEmpty()) return {};
    if (source.size() == size) return source;
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

const QPixmap* Picture::stretchedIfMade(QSize size) const {
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
        if (it->first == size) {
            // Moves the hit to the front and shifts the others back: A, B, C with a hit on C
            // becomes C, A, B. The last entry is thus the least recently used, the one keep()
            // drops.
            if (it != cache_.begin()) std::rotate(cache_.begin(), it, it + 1);
            return &cache_.front().second;
        }
    return nullptr;
}

void Picture::keep(QSize size, QPixmap pixmap) const {
    constexpr size_t kSizesKept = 3;
    if (cache_.size() >= kSizesKept) cache_.pop_back();
    cache_.insert(cache_.begin(), {size, std::move(pixmap)});
}

// The reference points into the cache, so use it before another call reorders or replaces entries.
const QPixmap& Picture::stretched(QSize size) const {
    if (const QPixmap* made = stretchedIfMade(size)) return *made;
    const auto ahead = std::find_if(ahead_.begin(), ahead_.end(), [&](const auto& a) { return a.first == size; });
    if (ahead != ahead_.end()) {
        // Waits if the worker is still scaling.
        QImage scaled = ahead->second.get();
        ahead_.erase(ahead);
        keep(size, QPixmap::fromImage(std::move(scaled)));
    } else {
        keep(size, QPixmap::fromImage(stretch(image(), size)));
    }
    return cache_.front().second;
}

void Picture::stretchAhead(QSize size) const {
    if (size.isEmpty() || stretchedIfMade(size)) return;
    for (const auto& a : ahead_)
        if (a.first == size) return;
    try {
        // The capture calls image() on the calling thread, so decoding happens here and only the
        // scaling runs aside.
        ahead_.emplace_back(size, std::async(std::launch::async, [source = image(), size] { return stretch(source, size); }).share());
    } catch (const std::system_error&) {
        // No thread to spare: the first draw makes it.
    }
}

// Needs a Picture owned by a shared_ptr, since the task holds one to outlive its other owners.
void Picture::stretchInBackground(QSize size, QObject* context, std::function<void()> made) const {
    if (std::find(making_.begin(), making_.end(), size) != making_.end()) return;
    making_.push_back(size);
    QThreadPool::globalInstance()->start(
        [self = shared_from_this(), source = image(), size, context = QPointer<QObject>(context), made] {
            QImage scaled = stretch(source, size);
            QMetaObject::invokeMethod(
                qApp,
                [self, size, scaled = std::move(scaled), context, made]() mutable {
                    // Runs on the application object's thread. The size may have been cached by
                    // stretched() meanwhile, and the context widget may be gone; the copy is kept
                    // even then.
                    self->making_.erase(std::remove(self->making_.begin(), self->making_.end(), size),
                                        self->making_.end());
                    if (!self->stretchedIfMade(size)) self->keep(size, QPixmap::fromImage(std::move(scaled)));
                    if (context) made();
                },
                Qt::QueuedConnection);
        });
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
}

void PictureBox::setPicture(std::shared_ptr<const Picture> picture) {
    picture_ = std::move(picture);
    update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    if (!picture_) return;
    const QPixmap* pixmap = picture_->stretchedIfMade(size());
    if (!pixmap) {
        const QImage& source = picture_->image();
        // A large picture is drawn quickly at once and smoothly as soon as its stretched copy
        // is made, so that the first frame does not wait for the smoothing.
        constexpr qint64 kLarge = 1000000;
        if (qint64(source.width()) * source.height() > kLarge && source.size() != size()) {
            picture_->stretchInBackground(size(), this, [this] { update(); });
            QPainter p(this);
            p.setClipRegion(event->region());
            // A picture a few pixels larger than the box shows cropped until then.
            const bool nearSize = source.width() >= width() && source.height() >= height() &&
                                  source.width() * 50 <= width() * 51 && source.height() * 50 <= height() * 51;
            if (nearSize) p.drawImage(QPoint(0, 0), source);
            else p.drawImage(rect(), source);
            return;
        }
        pixmap = &picture_->stretched(size());
    }
    if (pixmap->isNull()) return;
    QPainter p(this);
    // The pixmap has the box's size, so each exposed rectangle is copied from the same place in
    // it.
    for (const QRect& r : event->region()) p.drawPixmap(r, *pixmap, r);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    if (!onMouseDown) return event->ignore();
    onMouseDown(event->button(), event->position().toPoint());
    event->accept();
}

// Qt delivers the second press of a quick pair as a double click; forwarding it keeps that press
// from being lost.
void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    if (!onMouseMove) return event->ignore();
    onMouseMove(event->position().toPoint());
    event->accept();
}

}  // namespace platform
