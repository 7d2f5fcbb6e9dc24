#pragma once
// What a save of the settings dialog writes: never a value it did not load and the operator
// did not set.
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"

namespace core {

struct ControlValue {
    std::string_view key;
    std::string value;  // what the control holds now
    bool loaded;        // its key was read into it
    bool changed;       // it holds something other than what loading left in it
};

// The keys, in the order given, of the controls that were loaded or changed; every other key
// keeps the text the file holds, and an absent one stays absent.
KeyValues KeysToWrite(const std::vector<ControlValue>& controls);

// Whether the save replaces the team-name file: always after a load that ran to its end, and
// after one that ended early only when a name field was changed.
bool WritesTeamNames(bool loadRanToItsEnd, bool aNameChanged);

}  // namespace core
