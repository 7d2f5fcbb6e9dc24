#include "platform/picturebox.h"

#include <QMouseEvent>
#include <algorithm>
#include <QPaintEvent>
#include <QPainter>

namespace platform {

Picture::Picture(QImage image) : image_(std::move(image)) {}

Picture::Picture(std::function<QImage()> decode) : decode_(std::move(decode)) {}

const QImage& Picture::image() const {
    if (decode_) {
        image_ = decode_();
        decode_ = nullptr;
    }
    return image_;
}

const QPixmap& Picture::stretched(QSize size) const {
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
        if (it->first == size) {
            if (it != cache_.begin()) std::rotate(cache_.begin(), it, it + 1);
            return cache_.front().second;
        }
    const QImage& source = image();
    QPixmap pixmap;
    if (!source.isNull() && !size.isEmpty()) {
        const QImage scaled = source.size() == size
            ? source
            : source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        pixmap = QPixmap::fromImage(scaled);
    }
    constexpr size_t kSizesKept = 3;
    if (cache_.size() >= kSizesKept) cache_.pop_back();
    cache_.insert(cache_.begin(), {size, std::move(pixmap)});
    return cache_.front().second;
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
    const QPixmap& pixmap = picture_->stretched(size());
    if (pixmap.isNull()) return;
    QPainter p(this);
    for (const QRect& r : event->region()) p.drawPixmap(r, pixmap, r);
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

}  // namespace platform
