#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include "core/ansi.h"
#include "widgets/errorbox.h"
#include "widgets/messagebox.h"

namespace widgets {
using core::fromAnsi;
namespace {

QString g_title;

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

}  // namespace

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
    box.exec();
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
    box.exec();
    return box.clickedButton() == yes;
}

void ShowMessage(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::NoButton,
                    owner ? owner : defaultOwner());
    addOk(box);
    box.exec();
}

}  // namespace widgets
