#pragma once
// The file pickers behind the buttons of the picture and sound fields.
class QWidget;

namespace widgets {
class ButtonEdit;
}

namespace dialog {

enum class PickedFile { Background, Tile, Sound };

// Shows the open dialog for `kind` over `dialog`, in its folder beside the program; a
// confirmed file becomes the field's text (relative to the program folder when inside it, else
// its full path), a cancel leaves it.
void PickFile(QWidget& dialog, widgets::ButtonEdit& field, PickedFile kind);

}  // namespace dialog
