/*
 * Keeps one section's entries in a map and answers lookups from it. Parse and FromEntries fill the
 * map, and every lookup folds its key the same way as the stored names.
 */
#include "core/settingsvalues.h"

#include "core/inifile.h"
#include "core/settings.h"
#include "core/strtoint.h"

namespace core {

SettingsValues SettingsValues::Parse(std::string_view iniText) { return FromEntries(IniSectionEntries(iniText, kSection)); }

SettingsValues SettingsValues::FromEntries(std::vector<IniEntry> entries) {
    SettingsValues values;
    // try_emplace leaves an existing key alone, so the first of duplicate entries wins.
    for (IniEntry& entry : entries) values.values_.try_emplace(IniNameFolded(entry.key), std::move(entry.value));
    return values;
}

bool SettingsValues::has(std::string_view key) const { return values_.count(IniNameFolded(key)) > 0; }

std::string SettingsValues::text(std::string_view key) const {
    const auto found = values_.find(IniNameFolded(key));
    return found == values_.end() ? std::string(key) : found->second;
}

// An absent key converts its own name: "abc" gives nothing, but a key named "12" gives 12.
std::optional<int32_t> SettingsValues::integer(std::string_view key) const { return TryStrToInt(text(key)); }

}  // namespace core
