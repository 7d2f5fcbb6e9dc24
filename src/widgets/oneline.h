#pragma once
// Keeps a single-line text field on one line: whatever reaches it (pasted, dropped, typed
// or set by the program), each CR LF, lone CR and lone LF becomes one blank.
class QLineEdit;

namespace widgets {

void KeepOnOneLine(QLineEdit* field);

}  // namespace widgets
