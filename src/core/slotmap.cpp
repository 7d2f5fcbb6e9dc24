#include "core/slotmap.h"

namespace core {
namespace {

constexpr SlotUse slots(std::initializer_list<int> used) {
    SlotUse row{};
    for (int n : used) row[size_t(n)] = true;
    return row;
}

}  // namespace

// The two rows of the board are slots 1-5 and 6-10; counts that do not fill a row keep the
// teams in the leftmost places of both rows.
const std::array<SlotMapRow, 9> kSlotMap{{
    {"2", slots({1, 2})},
    {"3", slots({1, 2, 3})},
    {"4", slots({1, 2, 3, 4})},
    {"5", slots({1, 2, 3, 4, 5})},
    {"6", slots({1, 2, 3, 6, 7, 8})},
    {"7", slots({1, 2, 3, 4, 5, 7, 9})},
    {"8", slots({1, 2, 3, 4, 6, 7, 8, 9})},
    {"9", slots({1, 2, 3, 4, 5, 6, 7, 8, 9})},
    {"10", slots({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})},
}};

SlotUse SlotsUsed(std::string_view countText, bool* matched) {
    for (const SlotMapRow& row : kSlotMap)
        if (row.count == countText) {
            if (matched) *matched = true;
            return row.used;
        }
    if (matched) *matched = false;
    return slots({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
}

}  // namespace core
