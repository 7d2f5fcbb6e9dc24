#pragma once
// 适应屏幕: fills the grid's and the fonts' controls so that the board fills `screen`, the
// board's; the tile picture is measured as the board would load it. A picture whose
// proportions cannot fill the screen readably is stretched, and a message over `dialog` says so.
class QScreen;
class QWidget;

namespace dialog {

struct Controls;

void FitToScreen(QWidget& dialog, const Controls& controls, const QScreen& screen);

}  // namespace dialog
