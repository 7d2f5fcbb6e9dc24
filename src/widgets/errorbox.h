#pragma once
#include <QString>
#include <exception>
#include <string>

#include "core/failure.h"

namespace widgets {

// The application title: taskbar text and caption of the standard boxes.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// The text the standard error box shows for a message: a full stop is added when
// the last character sorts after ".".
QString errorBoxText(const QString& message);

// The application's standard error box: message, application title, error icon, OK. Tests
// answer it through the box seam in messagebox.h.
void ShowErrorBox(const QString& message);
void ShowErrorBox(const std::exception& failure);

// Runs a handler outside every group: a failure ends it and is shown in the error box.
// No exception crosses the event loop.
template <class F>
bool unguarded(F&& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return false;
    }
}

}  // namespace widgets
