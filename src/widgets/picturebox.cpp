#include "widgets/picturebox.h"

#include <QMouseEvent>
#include <algorithm>
#include <QPaintEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>

namespace widgets {

Picture::Picture(QImage image) : image_(std::move(image)) {}

Picture::Picture(std::function<QImage()> decode) : decode_(std::move(decode)) {}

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

const QPixmap* Picture::takeMade(QSize size) const {
    const auto making = std::find_if(making_.begin(), making_.end(), [&](const auto& m) { return m.first == size; });
    if (making == making_.end()) return nullptr;
    const std::shared_future<QImage> scaled = making->second;
    making_.erase(making);
    try {
        keep(size, QPixmap::fromImage(scaled.get()));
    } catch (const std::exception&) {
        return nullptr;
    }
    return &cache_.front().second;
}

const QPixmap& Picture::stretched(QSize size) const {
    if (const QPixmap* made = stretchedIfMade(size)) return *made;
    if (const QPixmap* made = takeMade(size)) return *made;
    keep(size, QPixmap::fromImage(stretch(image(), size)));
    return cache_.front().second;
}

void Picture::stretchInBackground(QSize size, QObject* context, std::function<void()> made) const {
    if (size.isEmpty() || stretchedIfMade(size)) return;
    for (const auto& m : making_)
        if (m.first == size) return;
    auto scaled = std::make_shared<std::promise<QImage>>();
    making_.emplace_back(size, scaled->get_future().share());
    QThreadPool::globalInstance()->start(
        [self = shared_from_this(), source = image(), size, scaled, context = QPointer<QObject>(context), made] {
            try {
                scaled->set_value(stretch(source, size));
            } catch (...) {
                scaled->set_exception(std::current_exception());
            }
            if (made)
                QMetaObject::invokeMethod(
                    qApp,
                    [self, size, context, made] {
                        if (!self->stretchedIfMade(size)) self->takeMade(size);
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
    for (const QRect& r : event->region()) p.drawPixmap(r, *pixmap, r);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    if (!onMouseDown) return event->ignore();
    onMouseDown(event->button(), event->position().toPoint());
    event->accept();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    if (!onMouseMove) return event->ignore();
    onMouseMove(event->position().toPoint());
    event->accept();
}

}  // namespace widgets
