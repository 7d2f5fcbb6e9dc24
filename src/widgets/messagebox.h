#pragma once
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace widgets {

// A Yes/No question owned by the window, question icon, titled "提示". True only for Yes.
bool AskYesNo(QWidget* owner, const QString& question);

// A plain message box with one OK button, titled with the application title.
void ShowMessage(QWidget* owner, const QString& text);

// The seam for tests: what a box showed, and the button that answered it.
struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;  // button texts, in order
    QString pressed;      // the text of the button that answered
    QPointer<QWidget> owner;
    Qt::TextFormat format = Qt::PlainText;
};

// The next box is not shown: it is recorded and answered with the button whose text starts
// with `button` ("是", "否", "确定"), or with its escape button when none does. Answers queue.
void SetNextBoxAnswer(const QString& button);

// Answers a box that comes while no answer is queued (returns the button, as above) instead
// of showing it. Empty: such a box is shown.
void SetUnqueuedBoxAnswer(std::function<QString(const ShownBox&)> answer);

// The boxes answered through the seam since the last call, oldest first.
std::vector<ShownBox> TakeShownBoxes();

// Drops queued answers, the unqueued answer and the record.
void ResetBoxAnswers();

}  // namespace widgets
