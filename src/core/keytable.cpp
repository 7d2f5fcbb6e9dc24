/*
 * Maps a key press to its command by searching one constant table from the top. Each row names a
 * key, its modifiers and whether Shift must match exactly, and the lookup compares only the
 * modifiers that count for that row. A press that fits no row gives nothing.
 */
#include "core/keytable.h"

#include <array>

namespace core {
namespace {

constexpr Qt::KeyboardModifiers kNone{};
constexpr Qt::KeyboardModifiers kCtrl{Qt::ControlModifier};
constexpr Qt::KeyboardModifiers kCtrlShift{Qt::ControlModifier | Qt::ShiftModifier};
constexpr Qt::KeyboardModifiers kShift{Qt::ShiftModifier};

// The third field makes Shift count. It is false for characters such as plus, which many layouts
// type with Shift held. Keys with several rows (Z, Tab, T) have it true in each, so one press fits
// at most one row and their order does not matter.
constexpr KeyBinding kTable[] = {
    {Qt::Key_Z, kCtrl, true, KeyCommand::Undo},
    {Qt::Key_Y, kCtrl, true, KeyCommand::Redo},
    {Qt::Key_Z, kCtrlShift, true, KeyCommand::Redo},

    {Qt::Key_1, kNone, false, KeyCommand::SelectSlot, 1},
    {Qt::Key_2, kNone, false, KeyCommand::SelectSlot, 2},
    {Qt::Key_3, kNone, false, KeyCommand::SelectSlot, 3},
    {Qt::Key_4, kNone, false, KeyCommand::SelectSlot, 4},
    {Qt::Key_5, kNone, false, KeyCommand::SelectSlot, 5},
    {Qt::Key_6, kNone, false, KeyCommand::SelectSlot, 6},
    {Qt::Key_7, kNone, false, KeyCommand::SelectSlot, 7},
    {Qt::Key_8, kNone, false, KeyCommand::SelectSlot, 8},
    {Qt::Key_9, kNone, false, KeyCommand::SelectSlot, 9},
    {Qt::Key_0, kNone, false, KeyCommand::SelectSlot, 10},

    {Qt::Key_Right, kNone, true, KeyCommand::SelectNext},
    {Qt::Key_Tab, kNone, true, KeyCommand::SelectNext},
    {Qt::Key_B, kNone, false, KeyCommand::SelectNext},
    {Qt::Key_Period, kNone, false, KeyCommand::SelectNext},
    {Qt::Key_Left, kNone, true, KeyCommand::SelectPrevious},
    // Shift+Tab arrives as Backtab, with or without Shift as the system reports it.
    {Qt::Key_Backtab, kNone, false, KeyCommand::SelectPrevious},
    {Qt::Key_Tab, kShift, true, KeyCommand::SelectPrevious},

    {Qt::Key_Up, kNone, true, KeyCommand::Add},
    {Qt::Key_PageUp, kNone, true, KeyCommand::Add},
    {Qt::Key_Plus, kNone, false, KeyCommand::Add},
    {Qt::Key_Equal, kNone, false, KeyCommand::Add},
    {Qt::Key_Down, kNone, true, KeyCommand::Subtract},
    {Qt::Key_PageDown, kNone, true, KeyCommand::Subtract},
    {Qt::Key_Minus, kNone, false, KeyCommand::Subtract},

    {Qt::Key_F11, kNone, true, KeyCommand::ToggleFullScreen},
    {Qt::Key_F5, kNone, false, KeyCommand::EnterFullScreen},
    {Qt::Key_Escape, kNone, true, KeyCommand::Escape},
    {Qt::Key_F8, kNone, true, KeyCommand::ToggleConsole},

    {Qt::Key_T, kNone, true, KeyCommand::StartOrPauseCountdown},
    {Qt::Key_T, kShift, true, KeyCommand::ResetCountdown},
    {Qt::Key_R, kNone, true, KeyCommand::ToggleRanking},
};

}  // namespace

std::optional<KeyBinding> KeyBindingFor(int key, Qt::KeyboardModifiers modifiers) {
    // Drops the remaining flags, such as the keypad one, so that a digit on the keypad selects a
    // slot like one in the top row.
    modifiers &= Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;
    for (const KeyBinding& binding : kTable) {
        if (binding.key != key) continue;
        Qt::KeyboardModifiers mask = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        // Ctrl+Shift+Z fails the Ctrl+Z row, where Shift counts, and goes on to the Redo row.
        // Shift with plus still adds, as Shift is left out of that comparison, but Ctrl+1 matches
        // nothing because Ctrl is compared in every row.
        if (binding.shiftMatters) mask |= Qt::ShiftModifier;
        if ((modifiers & mask) == (binding.modifiers & mask)) return binding;
    }
    return std::nullopt;
}

}  // namespace core
