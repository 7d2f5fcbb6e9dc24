/*
 * Pins which key presses the program answers and which of them act again while held down. A table
 * of key and modifiers is run through KeyBindingFor, and the resulting command and slot are
 * compared. ActsOnRepeat is then asked about commands, without regard to the key that gave them.
 */
#include <gtest/gtest.h>

#include "core/keytable.h"

using namespace core;

TEST(KeyTable, PressesAndTheirCommands) {
    const Qt::KeyboardModifiers none{}, ctrl{Qt::ControlModifier}, shift{Qt::ShiftModifier},
        ctrlShift{Qt::ControlModifier | Qt::ShiftModifier}, keypad{Qt::KeypadModifier},
        alt{Qt::AltModifier};
    // An empty command means the press is not bound at all; slot is 0 for commands that name no
    // slot. Key 0 stands for slot 10, the other digits for themselves. Shift matters for some keys
    // only: it turns T from start into reset and unbinds the arrows, yet F5 works with or without
    // it. Digits count from the keypad too, but not with Ctrl.
    const struct { int key; Qt::KeyboardModifiers modifiers; std::optional<KeyCommand> command; int slot; } cases[] = {
        {Qt::Key_Z, ctrl, KeyCommand::Undo, 0},
        {Qt::Key_Y, ctrl, KeyCommand::Redo, 0},
        {Qt::Key_Z, ctrlShift, KeyCommand::Redo, 0},
        {Qt::Key_Z, none, std::nullopt, 0},
        {Qt::Key_Z, ctrl | alt, std::nullopt, 0},
        {Qt::Key_1, none, KeyCommand::SelectSlot, 1},
        {Qt::Key_0, none, KeyCommand::SelectSlot, 10},
        {Qt::Key_7, keypad, KeyCommand::SelectSlot, 7},
        {Qt::Key_1, ctrl, std::nullopt, 0},
        {Qt::Key_Tab, none, KeyCommand::SelectNext, 0},
        {Qt::Key_Backtab, shift, KeyCommand::SelectPrevious, 0},
        {Qt::Key_Backtab, none, KeyCommand::SelectPrevious, 0},
        {Qt::Key_Tab, shift, KeyCommand::SelectPrevious, 0},
        {Qt::Key_Right, none, KeyCommand::SelectNext, 0},
        {Qt::Key_Left, none, KeyCommand::SelectPrevious, 0},
        {Qt::Key_Left, shift, std::nullopt, 0},
        {Qt::Key_Up, none, KeyCommand::Add, 0},
        {Qt::Key_Down, none, KeyCommand::Subtract, 0},
        {Qt::Key_Minus, none, KeyCommand::Subtract, 0},
        {Qt::Key_F5, none, KeyCommand::EnterFullScreen, 0},
        {Qt::Key_B, shift, KeyCommand::SelectNext, 0},
        {Qt::Key_Period, none, KeyCommand::SelectNext, 0},
        {Qt::Key_Plus, shift, KeyCommand::Add, 0},
        {Qt::Key_Plus, keypad, KeyCommand::Add, 0},
        {Qt::Key_Equal, none, KeyCommand::Add, 0},
        {Qt::Key_PageUp, none, KeyCommand::Add, 0},
        {Qt::Key_Minus, keypad, KeyCommand::Subtract, 0},
        {Qt::Key_PageDown, none, KeyCommand::Subtract, 0},
        {Qt::Key_Up, shift, std::nullopt, 0},
        {Qt::Key_F5, shift, KeyCommand::EnterFullScreen, 0},
        {Qt::Key_F11, none, KeyCommand::ToggleFullScreen, 0},
        {Qt::Key_Escape, none, KeyCommand::Escape, 0},
        {Qt::Key_F8, none, KeyCommand::ToggleConsole, 0},
        {Qt::Key_T, none, KeyCommand::StartOrPauseCountdown, 0},
        {Qt::Key_T, shift, KeyCommand::ResetCountdown, 0},
        {Qt::Key_T, ctrl, std::nullopt, 0},
        {Qt::Key_R, none, KeyCommand::ToggleRanking, 0},
        {Qt::Key_R, shift, std::nullopt, 0},
        {Qt::Key_A, none, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const std::optional<KeyBinding> binding = KeyBindingFor(c.key, c.modifiers);
        // Stops the test on a mismatch, because the lines below read both optionals. If both are
        // empty there is nothing more to compare.
        ASSERT_EQ(binding.has_value(), c.command.has_value()) << std::hex << c.key;
        if (!binding) continue;
        EXPECT_EQ(binding->command, *c.command) << std::hex << c.key;
        EXPECT_EQ(binding->slot, c.slot) << std::hex << c.key;
    }
}

// Holding a key makes the system send it again and again. A toggle would flicker and a score would
// run away, so these act on the first press alone.
TEST(KeyTable, HeldTogglesAndScoringKeysActOnce) {
    for (KeyCommand once : {KeyCommand::ToggleFullScreen, KeyCommand::ToggleConsole, KeyCommand::Add,
                            KeyCommand::Subtract, KeyCommand::StartOrPauseCountdown, KeyCommand::ResetCountdown,
                            KeyCommand::ToggleRanking})
        EXPECT_FALSE(ActsOnRepeat(once));
    // Repeats do good or no harm here: selection moves on, undo steps further back, and choosing
    // the same slot or entering full screen twice changes nothing.
    for (KeyCommand repeating : {KeyCommand::SelectNext, KeyCommand::SelectPrevious, KeyCommand::SelectSlot,
                                 KeyCommand::Undo, KeyCommand::EnterFullScreen})
        EXPECT_TRUE(ActsOnRepeat(repeating));
}
