#pragma once
// The ten name fields: filled from the team-name list at each showing, enabled and emptied by
// the team count, emptied by a click.
#include <string>
#include <vector>

namespace dialog {

struct Controls;

// Field N takes line N of the list, or the empty text past its end.
void FillNameFields(const Controls& controls, const std::vector<std::string>& teamNameLines);
// The slot map, on the operator's change of the team count.
void ApplyTeamCount(const Controls& controls);
// A click on the name field of `slot`.
void EmptyNameField(const Controls& controls, int slot);

}  // namespace dialog
