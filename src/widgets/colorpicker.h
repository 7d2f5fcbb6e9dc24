#pragma once
// A field with a drop-down palette of fixed colours. It holds one colour value 0x00BBGGRR
// (red in the lowest byte); any value can be put in, also one outside the palette.
// Until a value is put in it holds the no-colour value.
#include <QColor>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "widgets/colour.h"

class QFrame;

namespace widgets {

inline constexpr int32_t kNoColour = 0x1FFFFFFF;  // 536870911


class ColorPicker : public QWidget {
    Q_OBJECT
public:
    explicit ColorPicker(QWidget* parent = nullptr);

    int32_t value() const { return value_; }
    void setValue(int32_t value);

    // The fixed palette, in the order it is offered.
    static const std::vector<int32_t>& colours();
    // Opens the palette below the field (also a click or Alt+Down/F4/Space).
    void showPalette();
    QFrame* paletteWindow() const { return popup_; }

signals:
    // Emitted when the operator picks a colour.
    void picked(int32_t value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QSize sizeHint() const override { return {121, 21}; }

private:
    void choose(int32_t value);
    int32_t value_ = kNoColour;
    QFrame* popup_ = nullptr;
};

}  // namespace widgets
