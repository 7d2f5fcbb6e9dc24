#include "widgets/modal.h"

#include <QDialog>
#include <QWindow>

namespace widgets {

int ExecOver(QDialog* dialog, QWidget* owner) {
    if (QWidget* window = owner ? owner->window() : nullptr; window && window != dialog) {
        if (window->screen()) dialog->setScreen(window->screen());
        dialog->winId();  // the native window, to be made transient for the owner's
        if (QWindow* handle = dialog->windowHandle()) handle->setTransientParent(window->windowHandle());
    }
    return dialog->exec();
}

}  // namespace widgets
