/*
 * Paints a shared picture stretched to each box, with the decoding and the stretched copies held
 * in Picture. A paint first asks for a ready copy; a large picture without one is drawn roughly,
 * and a zero timer then makes the smooth copy and repaints. Picture's const methods change its
 * caches without a lock, so boxes sharing one must stay on the same thread.
 */
#include "widgets/picturebox.h"

#include <QMouseEvent>
#include <algorithm>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include "media/stretch.h"

namespace widgets {

Picture::Picture(QImage image) : image_(std::move(image)) {}

Picture::Picture(std::function<QImage()> decode) : decode_(std::move(decode)) {}

Picture::Picture(QImage image, std::function<QImage()> decodeAgain)
    : decode_(std::move(decodeAgain)), decodesAgain_(true), image_(std::move(image)) {}

const QImage& Picture::image() const {
    if (image_.isNull() && decode_) {
        image_ = decode_();
        // A one-time decoder is dropped even when it gave a null image, so it is not tried twice.
        // A repeatable one stays for after the image is let go.
        if (!decodesAgain_) decode_ = nullptr;
    }
    return image_;
}

bool Picture::hasAlpha() const {
    if (!alpha_) alpha_ = image().hasAlphaChannel();
    return *alpha_;
}

void Picture::keepOnlyStretched(const std::vector<QSize>& sizes) const {
    // The copies and the alpha answer are taken before the image goes. The cache holds three
    // sizes, so a fourth pushes out an earlier one, and asking for that again decodes again.
    for (const QSize size : sizes) stretched(size);
    if (decodesAgain_) {
        hasAlpha();
        image_ = QImage();
    }
}

const QPixmap* Picture::stretchedIfMade(QSize size) const {
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
        if (it->first == size) {
            // Keeps the most recent first: asking for C in A, B, C gives C, A, B, and the back is
            // the one to drop. Pointers handed out earlier may then refer to another size's copy.
            if (it != cache_.begin()) std::rotate(cache_.begin(), it, it + 1);
            return &cache_.front().second;
        }
    return nullptr;
}

const QPixmap& Picture::stretched(QSize size) const {
    if (const QPixmap* made = stretchedIfMade(size)) return *made;
    constexpr size_t kSizesKept = 3;
    if (cache_.size() >= kSizesKept) cache_.pop_back();
    cache_.insert(cache_.begin(), {size, QPixmap::fromImage(media::Stretched(image(), size))});
    return cache_.front().second;
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    // Nothing is filled in beforehand, so the parent shows through the transparent parts.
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
        // A large picture is drawn quickly at once and smoothed once the frame is out, so
        // that the first frame does not wait for the smoothing.
        constexpr qint64 kLarge = 1000000;
        if (qint64(source.width()) * source.height() > kLarge && source.size() != size()) {
            // Paints that come before the timer fires draw roughly again without posting another.
            if (!smoothingPosted_) {
                smoothingPosted_ = true;
                QTimer::singleShot(0, this, [this] {
                    smoothingPosted_ = false;
                    // Picture and size are read when the timer fires, so a change made meanwhile
                    // is the one smoothed.
                    if (picture_) picture_->stretched(size());
                    update();
                });
            }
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
    // The copy has the box's size, so each exposed rectangle is both source and target.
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
