/*
 * Finds the settings dialog's widgets by object name once, in the constructor of Controls, and
 * gives them to tests as typed pointers. The dialog keeps ownership, so a Controls must not be
 * used after its dialog is gone.
 */
#pragma once
// The settings dialog's controls as the tests reach them: by their object names.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <array>
#include <type_traits>

#include "widgets/button.h"
#include "widgets/buttonedit.h"
#include "widgets/checkbox.h"
#include "widgets/colorpicker.h"
#include "widgets/combobox.h"
#include "widgets/fontpicker.h"
#include "widgets/labelededit.h"
#include "widgets/spinner.h"

namespace dialogtest {

// The child of `window` named `name`; a missing one ends the test program, naming it.
template <class T>
T* find(const QWidget& window, const QString& name) {
    // findChild searches recursively, so controls inside the group boxes are found from the
    // dialog. Type and name must both match: the right name on another class counts as missing.
    T* found = window.findChild<T*>(name);
    if (!found) qFatal("no %s named \"%s\"", T::staticMetaObject.className(), qPrintable(name));
    return found;
}

struct Controls {
    explicit Controls(const QWidget& dialog) {
// The member's name doubles as the object name and its type picks the class: FIND(titleFont)
// becomes find<widgets::FontPicker>(dialog, "titleFont"). Rename both together.
#define FIND(member) member = find<std::remove_pointer_t<decltype(member)>>(dialog, QStringLiteral(#member))
        FIND(titleGroup); FIND(teamsGroup); FIND(scoresGroup); FIND(layoutGroup); FIND(soundsGroup);
        FIND(saveButton); FIND(fitToScreenButton); FIND(autoLayout);
        FIND(titleText); FIND(titleColour); FIND(titleSize); FIND(titleFont); FIND(titleTop);
        FIND(titleLeft); FIND(titleCentred);
        FIND(teamCount); FIND(nameColour); FIND(nameSize); FIND(nameFont);
        FIND(initialScore); FIND(scoreStep); FIND(scoreColour); FIND(scoreSize); FIND(scoreFont);
        FIND(backgroundPicture); FIND(tilePicture); FIND(tileHeight); FIND(tileWidth);
        FIND(columnGap); FIND(rowGap); FIND(firstTileTop); FIND(firstTileLeft);
        FIND(addSound); FIND(subtractSound); FIND(soundOn);
#undef FIND
        for (int n = 1; n <= 10; ++n)
            teamNames[size_t(n)] = find<widgets::LabeledEdit>(dialog, QStringLiteral("teamName%1").arg(n));
    }

    // These pointers have no initialisers, so a member added here needs its own FIND in the
    // constructor before it is read.
    QGroupBox *titleGroup, *teamsGroup, *scoresGroup, *layoutGroup, *soundsGroup;
    widgets::Button *saveButton, *fitToScreenButton;
    QLineEdit* titleText;
    widgets::ColorPicker *titleColour, *nameColour, *scoreColour;
    widgets::Spinner *titleSize, *titleTop, *titleLeft, *nameSize, *scoreSize, *tileHeight, *tileWidth,
        *columnGap, *rowGap, *firstTileTop, *firstTileLeft;
    widgets::FontPicker *titleFont, *nameFont, *scoreFont;
    widgets::CheckBox *titleCentred, *soundOn, *autoLayout;
    widgets::ComboBox *teamCount, *initialScore, *scoreStep;
    widgets::ButtonEdit *backgroundPicture, *tilePicture, *addSound, *subtractSound;
    // Eleven places let slot n sit at index n; [0] stays null.
    std::array<widgets::LabeledEdit*, 11> teamNames{};  // by slot, [1] .. [10]
};

}  // namespace dialogtest
