#pragma once
// A push button with its own frame and face colours (0x00BBGGRR), highlighted while the
// pointer is over it.
#include <QPushButton>
#include <cstdint>

namespace widgets {

class Button : public QPushButton {
    Q_OBJECT
public:
    explicit Button(QWidget* parent = nullptr);
    void setFrameColour(int32_t value);
    void setFaceColour(int32_t value);
    int32_t frameColour() const { return frame_; }
    int32_t faceColour() const { return face_; }
    bool hot() const { return hot_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int32_t frame_ = 0x808080;
    int32_t face_ = 0xF0F0F0;
    bool hot_ = false;
};

}  // namespace widgets
