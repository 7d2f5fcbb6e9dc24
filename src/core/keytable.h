#pragma once
// The keys the board and the console answer, whichever child has the focus, as one table.
#include <QtCore/qnamespace.h>
#include <optional>

namespace core {

enum class KeyCommand {
    Undo,
    Redo,
    SelectSlot,      // the slot of the binding
    SelectNext,
    SelectPrevious,
    Add,             // the step to the selected slot
    Subtract,
    ToggleFullScreen,
    EnterFullScreen,
    Escape,          // clears the selection, or else leaves full screen
    ToggleConsole,
    StartOrPauseCountdown,
    ResetCountdown,
    ToggleRanking,
};

struct KeyBinding {
    Qt::Key key;
    // Control, Alt and Meta must be exactly these. Shift must match too where `shiftMatters`;
    // elsewhere it is ignored, since "+" and "B" may come with it. The keypad flag is always
    // ignored: its digits, "+" and "-" act as the main keys do.
    Qt::KeyboardModifiers modifiers;
    bool shiftMatters;
    KeyCommand command;
    int slot = 0;
};

// Whether a held key's repeats act too. A toggle would flip over and over, and a held scoring
// key (a stuck presenter button) would run a score away: those act on the press alone.
constexpr bool ActsOnRepeat(KeyCommand command) {
    return command != KeyCommand::ToggleFullScreen && command != KeyCommand::ToggleConsole &&
           command != KeyCommand::Add && command != KeyCommand::Subtract &&
           command != KeyCommand::StartOrPauseCountdown && command != KeyCommand::ResetCountdown &&
           command != KeyCommand::ToggleRanking;
}

// The binding a key press matches, if any.
std::optional<KeyBinding> KeyBindingFor(int key, Qt::KeyboardModifiers modifiers);

}  // namespace core
