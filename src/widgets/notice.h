#pragma once
// A notice: a line of text over the bottom of a window that takes no press, no key and no
// focus, and goes after a while. For warnings that must not take the board's presses the way
// a box would.
#include <QPointer>
#include <QString>
#include <vector>

class QWidget;

namespace widgets {

inline constexpr int kNoticeMs = 15000;

void ShowNotice(QWidget* window, const QString& text);
// For a notice shown another way (a line of a window): recorded for the seam as ShowNotice's are.
void RecordNotice(QWidget* window, const QString& text);

// The seam for tests: the notices shown since the last call, oldest first.
struct ShownNotice {
    QString text;
    QPointer<QWidget> window;
};
std::vector<ShownNotice> TakeShownNotices();

}  // namespace widgets
