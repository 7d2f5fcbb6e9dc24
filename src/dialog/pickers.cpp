/*
 * Turns the kind of file a field wants into a start folder and a name filter, runs the open dialog
 * with them, and stores the confirmed path in the field.
 */
#include "dialog/pickers.h"

#include "core/ansi.h"
#include "core/settings.h"
#include "widgets/buttonedit.h"
#include "widgets/filedialogs.h"

namespace dialog {

void PickFile(QWidget& dialog, widgets::ButtonEdit& field, PickedFile kind) {
    // The subfolder names are appended without a separator, so this relies on the program folder
    // ending in one.
    const QString folder = core::ProgramFolder();
    widgets::OpenFileOptions options;
    switch (kind) {
    case PickedFile::Background:
        options = {folder + QStringLiteral("pic"), QStringLiteral("jpg格式图片|*.jpg"), true};
        break;
    case PickedFile::Tile:
        options = {folder + QStringLiteral("pic"), QStringLiteral("png格式图片|*.png"), true};
        break;
    case PickedFile::Sound:
        options = {folder + QStringLiteral("yx"), QStringLiteral("wav音效|*.wav"), false};
        break;
    }
    if (const auto path = widgets::OpenFile(&dialog, options)) field.setText(core::PathToStore(*path));
}

}  // namespace dialog
