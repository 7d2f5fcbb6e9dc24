#pragma once
// A picture box that stretches its picture to its own size (no aspect kept) and blends
// pictures with alpha over what lies behind it. Boxes given the same Picture share its
// decoded image and its stretched copies, which are made once per size. A large picture is
// drawn quickly the first time and smoothed for the frames after it.
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace widgets {

class Picture {
public:
    explicit Picture(QImage image);
    // Decoded on first use, for a picture that may be replaced before it is ever shown.
    explicit Picture(std::function<QImage()> decode);
    // Decoded already, and decoded again by `decodeAgain` should it be needed after
    // keepOnlyStretched let it go.
    Picture(QImage image, std::function<QImage()> decodeAgain);

    const QImage& image() const;
    bool hasAlpha() const;
    // The picture stretched to a size, kept for the sizes asked for most recently.
    const QPixmap& stretched(QSize size) const;
    // The stretched copy when it has been made already.
    const QPixmap* stretchedIfMade(QSize size) const;
    // Makes the stretched copies for these sizes and, when the picture can be decoded again,
    // lets the decoded image go: for boxes whose size no longer changes.
    void keepOnlyStretched(const std::vector<QSize>& sizes) const;

private:
    mutable std::function<QImage()> decode_;
    bool decodesAgain_ = false;
    mutable QImage image_;
    mutable std::optional<bool> alpha_;
    mutable std::vector<std::pair<QSize, QPixmap>> cache_;
};

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setPicture(std::shared_ptr<const Picture> picture);
    const std::shared_ptr<const Picture>& picture() const { return picture_; }

    // Presses of any button (a double click's second press included) and pointer moves,
    // with the pointer's place within the box.
    std::function<void(Qt::MouseButton, QPoint)> onMouseDown;
    std::function<void(QPoint)> onMouseMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<const Picture> picture_;
    bool smoothingPosted_ = false;
};

}  // namespace widgets
