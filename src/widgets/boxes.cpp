#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <deque>
#include <utility>

#include "core/ansi.h"
#include "widgets/errorbox.h"
#include "widgets/messagebox.h"

namespace widgets {
using core::fromAnsi;
namespace {

QString g_title;

std::deque<QString> g_answers;
std::function<QString(const ShownBox&)> g_unqueued;
std::vector<ShownBox> g_shown;

// Boxes belong to the window in front, so window managers keep them above it.
QWidget* defaultOwner() {
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    if (QWidget* w = QApplication::activeWindow()) return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow() && !qobject_cast<QMessageBox*>(w)) return w;
    return nullptr;
}

void addOk(QMessageBox& box) {
    QPushButton* ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
}

// The toolkit sizes a box by its text and buttons alone, and a title bar cuts a longer title
// to "...". The box is made as wide as its title in a bold face of at least 12 points (what
// title bars draw in) and the bar's icon and three buttons.
void fitTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    QFont font = box.font();
    font.setBold(true);
    if (font.pointSizeF() < 12) font.setPointSizeF(12);
    const int needed = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + 120;
    const QMargins m = grid->contentsMargins();
    grid->addItem(new QSpacerItem(needed - m.left() - m.right(), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// Shows the box and waits for it, unless a test answers it. Returns the button pressed.
QAbstractButton* run(QMessageBox& box) {
    // Texts may hold team names: markup in a name is shown as typed.
    box.setTextFormat(Qt::PlainText);
    if (g_answers.empty() && !g_unqueued) {
        fitTitle(box);
        box.exec();
        return box.clickedButton();
    }
    ShownBox shown{box.windowTitle(), box.text(), box.icon(), {}, {}, box.parentWidget(), box.textFormat()};
    for (QAbstractButton* b : box.buttons()) shown.buttons << b->text();
    QString answer;
    if (!g_answers.empty()) {
        answer = g_answers.front();
        g_answers.pop_front();
    } else {
        answer = g_unqueued(shown);
    }
    QAbstractButton* pressed = box.escapeButton();
    for (QAbstractButton* b : box.buttons())
        if (!answer.isEmpty() && b->text().startsWith(answer)) {
            pressed = b;
            break;
        }
    if (pressed) shown.pressed = pressed->text();
    g_shown.push_back(shown);
    return pressed;
}

}  // namespace

void SetNextBoxAnswer(const QString& button) { g_answers.push_back(button); }

void SetUnqueuedBoxAnswer(std::function<QString(const ShownBox&)> answer) {
    g_unqueued = std::move(answer);
}

std::vector<ShownBox> TakeShownBoxes() { return std::exchange(g_shown, {}); }

void ResetBoxAnswers() {
    g_answers.clear();
    g_unqueued = nullptr;
    g_shown.clear();
}

void SetApplicationTitle(const QString& title) {
    // Not the toolkit's display name: that would be appended to every window's caption.
    g_title = title;
}

QString ApplicationTitle() { return g_title; }

QString errorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QChar(u'.')) return message + u'.';
    return message;
}

void ShowErrorBox(const QString& message) {
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), errorBoxText(message),
                    QMessageBox::NoButton, defaultOwner());
    addOk(box);
    run(box);
}

void ShowErrorBox(const std::exception& failure) {
    ShowErrorBox(fromAnsi(failure.what()));
}

bool AskYesNo(QWidget* owner, const QString& question) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), question, QMessageBox::NoButton,
                    owner ? owner : defaultOwner());
    QPushButton* yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    return run(box) == yes;
}

void ShowMessage(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::NoButton,
                    owner ? owner : defaultOwner());
    addOk(box);
    run(box);
}

}  // namespace widgets
