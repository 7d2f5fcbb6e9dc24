/*
 * Decides from flags alone what a save writes; a control that was loaded but left untouched is
 * written too.
 */
#include "core/saverule.h"

namespace core {

KeyValues KeysToWrite(const std::vector<ControlValue>& controls) {
    KeyValues keys;
    for (const ControlValue& c : controls)
        if (c.loaded || c.changed) keys.emplace_back(c.key, c.value);
    return keys;
}

bool WritesTeamNames(bool loadRanToItsEnd, bool aNameChanged) { return loadRanToItsEnd || aNameChanged; }

}  // namespace core
