// Message and question boxes as they are shown, not answered through the test seam.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "widgets/errorbox.h"
#include "widgets/messagebox.h"
#include "support/gui_support.h"

namespace {

// Shows a box the way `show` does and returns its width and the width its title needs: the
// title in a bold 12-point face (what window managers draw title bars in at most here) and
// room for the bar's icon and buttons.
struct Widths {
    int box = -1;
    int title = 0;
};
Widths shownWidths(const std::function<void()>& show) {
    widgets::SetUnqueuedBoxAnswer(nullptr);  // a real box
    Widths widths;
    QTimer::singleShot(0, [&] {
        QMessageBox* box = nullptr;
        const bool up = guitest::waitFor([&] {
            box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box && box->isVisible();
        });
        if (!up) return;
        widths.box = box->width();
        QFont font = box->font();
        font.setBold(true);
        font.setPointSizeF(12);
        widths.title = QFontMetrics(font).horizontalAdvance(box->windowTitle());
        box->done(0);
    });
    show();
    guitest::FailUnexpectedBoxes();
    return widths;
}

}  // namespace

TEST(Boxes, EveryBoxIsWideEnoughForItsTitle) {
    const struct { const char* what; std::function<void()> show; } cases[] = {
        {"message", [] { widgets::ShowMessage(nullptr, QStringLiteral("保存失败。")); }},
        {"question", [] { widgets::AskYesNo(nullptr, QStringLiteral("是")); }},
        {"error", [] { widgets::ShowErrorBox(QStringLiteral("x")); }},
    };
    widgets::SetApplicationTitle(QStringLiteral("岚朔记分牌岚朔记分牌"));  // a long title
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Widths w = shownWidths(c.show);
        ASSERT_GT(w.box, 0) << "no box came up";
        // Three title-bar buttons and an icon take about 100 pixels.
        EXPECT_GE(w.box, w.title + 100);
    }
    widgets::SetApplicationTitle(QStringLiteral("岚朔记分牌"));
}
