#pragma once
// The settings dialog's window: made once, loaded when made, hidden between showings. Its
// controls, the load, the save, the name fields, the file pickers and 适应屏幕 are parts
// beside it (controls.h, loading.h, saving.h, namefields.h, pickers.h, fit.h).
#include <QDialog>
#include <QPointer>
#include <functional>

#include "dialog/controls.h"
#include "dialog/loading.h"

class QScreen;
class QScrollArea;

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget* parent = nullptr);
    // What a successful save does to start the program anew from the saved files: returns
    // whether the new instance started. Unset: start the executable and end this one.
    void setRestart(std::function<bool()> restart) { restart_ = std::move(restart); }

    // Shows the dialog modally over `owner`, centred on its screen; 适应屏幕 fits `boardScreen`.
    int openOver(QWidget* owner, QScreen* boardScreen);

    void setVisible(bool visible) override;

protected:
    // Escape does not close the dialog: only its close button or the system's close keystroke.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void connectHandlers();
    void centreOnScreen();
    void scrollOnSmallScreen();
    QScreen* dialogScreen() const;
    QScreen* boardScreen() const;  // the screen the board is on

    dialog::Controls controls_;
    dialog::Files files_;
    std::function<bool()> restart_;
    QScrollArea* scroll_ = nullptr;  // made only on a screen too small for the dialog
    bool shownBefore_ = false;
    // Where it is shown and what it fits, as the last opening said; else its parent's screen.
    QPointer<QWidget> owner_;
    QPointer<QScreen> boardScreen_;
};
