/*
 * Shows a passing text over a window and records it. ShowNotice() finds or makes the window's
 * Notice label and gives it the text, so a newer notice replaces the older. The label hides itself
 * by timer and stays as a child for reuse.
 */
#include "widgets/notice.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <utility>

namespace widgets {
namespace {

std::vector<ShownNotice> g_notices;

class Notice : public QLabel {
public:
    explicit Notice(QWidget* window) : QLabel(window), hide_(new QTimer(this)) {
        setObjectName("Notice");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
        setStyleSheet(QStringLiteral("color: white; background: rgba(0, 0, 0, 190); border-radius: 8px; padding: 10px 18px;"));
        QFont f = font();
        f.setPixelSize(20);
        setFont(f);
        hide_->setSingleShot(true);
        connect(hide_, &QTimer::timeout, this, &QWidget::hide);
        window->installEventFilter(this);
    }

    void tell(const QString& text) {
        setText(text);
        place();
        show();
        raise();
        // Starting a running timer restarts it, so a new text gets its full time.
        hide_->start(kNoticeMs);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) place();
        // Only watches: the window still gets its event.
        return false;
    }

private:
    // Centred low on the window, where it hides the least.
    void place() {
        const QWidget* window = parentWidget();
        const int width = std::min(window->width() - 40, fontMetrics().horizontalAdvance(text()) + 48);
        const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
        // In an 800 x 600 window a text 300 wide gets a width of 348 at left 226; if 60 high, it
        // starts at 600 - 60 - 30 = 510.
        setGeometry((window->width() - width) / 2, window->height() - height - window->height() / 20, width, height);
    }

    QTimer* hide_;
};

}  // namespace

void RecordNotice(QWidget* window, const QString& text) { g_notices.push_back({text, window}); }

void ShowNotice(QWidget* window, const QString& text) {
    RecordNotice(window, text);
    // Notice has no Q_OBJECT, so the search goes by QLabel and object name, and dynamic_cast tells
    // whether it is one. The window must not be null.
    auto* notice = dynamic_cast<Notice*>(window->findChild<QLabel*>(QStringLiteral("Notice"), Qt::FindDirectChildrenOnly));
    if (!notice) notice = new Notice(window);
    notice->tell(text);
}

std::vector<ShownNotice> TakeShownNotices() { return std::exchange(g_notices, {}); }

}  // namespace widgets
