#pragma once
// Which team slots a chosen team count uses. The count text is compared exactly, byte for
// byte; any text but "2" to "10" uses every slot.
#include <array>
#include <string_view>

namespace core {

// used[n] for slots 1 to 10; [0] unused.
using SlotUse = std::array<bool, 11>;

struct SlotMapRow {
    std::string_view count;
    SlotUse used;
};

// One row per count the dialog offers.
extern const std::array<SlotMapRow, 9> kSlotMap;

// The slots the text uses; `matched` tells whether it was one of the table's counts.
SlotUse SlotsUsed(std::string_view countText, bool* matched = nullptr);

}  // namespace core
