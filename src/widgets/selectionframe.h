#pragma once
// A frame drawn around a box: a light line outside a dark one, so that it shows against any
// picture and any background. It takes no presses: they reach whatever lies below.
#include <QColor>
#include <QWidget>

namespace widgets {

class SelectionFrame : public QWidget {
public:
    static constexpr int kWidth = 6;  // each line half of it
    static constexpr QRgb kLight = 0xFFFFFFFF;
    static constexpr QRgb kDark = 0xFF000000;

    explicit SelectionFrame(QWidget* parent);

    // Shows the frame around `box`, in the parent's coordinates.
    void surround(const QRect& box);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace widgets
