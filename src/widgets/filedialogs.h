#pragma once
// File-open dialogs: the system's own on Windows, elsewhere the toolkit's own widgets.
#include <QString>
#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

namespace widgets {

// "jpg格式图片|*.jpg|全部|*.*" becomes "jpg格式图片 (*.jpg);;全部 (*.*)".
QString qtFilter(const QString& pairs);

struct OpenFileOptions {
    QString startFolder;
    QString filter;          // description|pattern pairs
    bool picturePreview = false;
};

// Shows an open dialog: resizable, the file need not exist. Returns the full path of the
// confirmed file, or nothing when cancelled.
std::optional<QString> OpenFile(QWidget* owner, const OpenFileOptions& options);

// Lets tests see and answer the dialog while it runs.
void SetFileDialogHookForTesting(std::function<void(QFileDialog&)> hook);

}  // namespace widgets
