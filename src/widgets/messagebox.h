#pragma once
#include <QString>

class QWidget;

namespace widgets {

// A Yes/No question owned by the window, question icon, titled "提示". True only for Yes.
bool AskYesNo(QWidget* owner, const QString& question);

// A plain message box with one OK button, titled with the application title.
void ShowMessage(QWidget* owner, const QString& text);

}  // namespace widgets
