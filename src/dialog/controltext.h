#pragma once
// The cp936 text of the dialog's text controls: the files' bytes go in and come back out as
// they were, and text the code page cannot hold is told apart.
#include <optional>
#include <string>

class QLineEdit;
class QWidget;

namespace dialog {

// The cp936 text a text control holds, or nothing when a character has no cp936 form.
// A text put in by SetAnsiText and left alone gives back the very bytes put in.
std::optional<std::string> AnsiText(const QLineEdit* field);
void SetAnsiText(QLineEdit* field, const std::string& bytes);
// The text field of a text field, file field or combo box; null for other controls.
QLineEdit* TextFieldOf(QWidget* control);

}  // namespace dialog
