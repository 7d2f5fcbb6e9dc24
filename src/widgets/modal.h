#pragma once
// A modal window shown over an owner that is not its parent: on the owner's screen, kept above
// the owner's window by the window system, and never moved into another parent.
class QDialog;
class QWidget;

namespace widgets {

// Shows `dialog` modally over `owner` (any widget of the owning window); returns its result.
int ExecOver(QDialog* dialog, QWidget* owner);

}  // namespace widgets
