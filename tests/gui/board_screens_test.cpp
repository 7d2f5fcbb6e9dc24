// The board on small screens, and a window system that resizes the window the moment its
// bounds are set (Windows does, on a screen smaller than them).
#include <gtest/gtest.h>

#include <QApplication>
#include <QResizeEvent>
#include <QScrollArea>

#include "board_common.h"
#include "support/screens.h"

using boardtest::Board;

namespace {

// Sends the board a resize to the screen's size as soon as its window state is set, as the
// window system of Windows does before the call returns.
class ResizeAtOnce : public QObject {
public:
    ResizeAtOnce() { qApp->installEventFilter(this); }
    ~ResizeAtOnce() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange && object->inherits("BoardWindow") && !sending_) {
            auto* board = static_cast<QWidget*>(object);
            sending_ = true;
            QResizeEvent resize(QSize(1024, 768), board->size());
            QCoreApplication::sendEvent(board, &resize);
            sending_ = false;
            ++sent;
        }
        return false;
    }
    int sent = 0;

private:
    bool sending_ = false;
};

class BoardScreens : public ::testing::TestWithParam<QSize> {
protected:
    void SetUp() override { guitest::startingConfiguration(); }
    void TearDown() override { guitest::setConfiguration(guitest::startingConfiguration()); }
};

}  // namespace

TEST(BoardResizedAtOnce, EveryPartExistsBeforeTheWindowIsPlaced) {
    Board board;
    ResizeAtOnce resizer;
    BoardWindow form;
    ASSERT_GT(resizer.sent, 0) << "the board never set its window state";
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    form.show();
    ASSERT_TRUE(guitest::waitFor([&] { return form.windowHandle() && form.windowHandle()->isExposed(); }));
    ASSERT_TRUE(guitest::waitFor([&] { return form.recentrePassCount() > 0 && !form.recentrePending(); }));
    EXPECT_EQ(BoardTesting::scrollArea(form)->geometry(), form.rect());
}

TEST_P(BoardScreens, MaximisedBoardIsDrawnOnTheScreen) {
    const QSize screen = GetParam();
    guitest::setScreens({QRect(QPoint(0, 0), screen)});
    Board board;
    BoardWindow form;
    bool drawn = false;
    form.whenFirstFrameDrawn([&] { drawn = true; });
    form.show();
    ASSERT_TRUE(guitest::waitFor([&] { return drawn; }));
    ASSERT_TRUE(guitest::waitFor([&] { return form.recentrePassCount() > 0 && !form.recentrePending(); }));
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    EXPECT_LE(form.width(), screen.width());
    EXPECT_LE(form.height(), screen.height());
    // The view covers the window; what lies beyond it is reached by the scroll bars.
    EXPECT_EQ(BoardTesting::scrollArea(form)->geometry(), form.rect());
    EXPECT_EQ(form.background()->size(), BoardTesting::scrollArea(form)->viewport()->size());
}

INSTANTIATE_TEST_SUITE_P(SmallAndLarge, BoardScreens,
                         ::testing::Values(QSize(1024, 768), QSize(1280, 1024), QSize(1366, 768), QSize(1280, 720),
                                           QSize(1920, 1080)),
                         [](const auto& info) { return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });
