#pragma once
// Which control holds which settings key, and how its value is read from and written to it.
#include <array>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace dialog {

struct Controls;

enum class Conversion { Text, Integer, Colour, FontName, YesNo, OnOff, TrimmedText };

struct Binding {
    std::string_view key;
    Conversion conversion;
    QWidget* control;
    // A key newer than the files: written only where the file has it or the operator set it.
    bool onlyWhenPresent = false;
};

// The 28 keys in loading order; saving writes zhubiaoti_juzhong first, then the others in
// this order.
std::array<Binding, 28> Bindings(const Controls& controls);

// What a control writes under its key, or nothing when its text has no cp936 form.
std::optional<std::string> ValueOf(const Binding& binding);

}  // namespace dialog
