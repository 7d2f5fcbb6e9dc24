#pragma once
// What the settings file says, read once: the keys of section canshu and their values.
// Readers take their values from here; a guarded group that needs a number ends at the first
// key whose value is none, and says which key that was.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/inifile.h"

namespace core {

class SettingsValues {
public:
    // A file that holds no key (absent, or unreadable).
    SettingsValues() = default;
    // The section canshu of an INI text: the first section of that name, the first line of
    // each key, names matched without regard to letter case.
    static SettingsValues Parse(std::string_view iniText);
    static SettingsValues FromEntries(std::vector<IniEntry> entries);
    // The settings file as it is now.
    static SettingsValues Read();

    bool has(std::string_view key) const;
    // The value; the key's own name when the key is absent.
    std::string text(std::string_view key) const;
    // text(key) by the integer rule; nothing when it is no whole number.
    std::optional<int32_t> integer(std::string_view key) const;

private:
    std::unordered_map<std::string, std::string> values_;  // by folded name
};

// The settings file's values for a reader that follows changes made to it while the program
// runs: read again only when the file's size or time of change is not what it was.
class SettingsWatch {
public:
    SettingsWatch();  // reads the file now
    const SettingsValues& current();

private:
    struct Stamp {
        bool exists = false;
        uintmax_t size = 0;
        int64_t changed = 0;  // time of the last change, in the file system's ticks
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampNow();
    Stamp stamp_;
    SettingsValues values_;
};

// The key that ended a guarded group early; nothing when the group ran to its end.
using GroupEnd = std::optional<std::string_view>;

}  // namespace core
