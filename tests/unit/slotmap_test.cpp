/*
 * Checks which of the slots 1 to 10 are used for a count given as text. Counts "2" to "10" have
 * their own rows; other text falls back to all ten slots and reports no match.
 */
#include "core/slotmap.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Starts at 1 because index 0 stands for no slot.
std::string usedSlots(const core::SlotUse& used) {
    std::string out;
    for (int n = 1; n <= 10; ++n)
        if (used[size_t(n)]) out += (out.empty() ? "" : ",") + std::to_string(n);
    return out;
}

TEST(SlotMap, EachCountUsesItsSlots) {
    // The slots are not simply the first n: 6 skips 4 and 5, and 7 skips 6 and 8.
    const struct { const char* text; const char* used; bool matched; } cases[] = {
        {"2", "1,2", true},
        {"3", "1,2,3", true},
        {"4", "1,2,3,4", true},
        {"5", "1,2,3,4,5", true},
        {"6", "1,2,3,6,7,8", true},
        {"7", "1,2,3,4,5,7,9", true},
        {"8", "1,2,3,4,6,7,8,9", true},
        {"9", "1,2,3,4,5,6,7,8,9", true},
        {"10", "1,2,3,4,5,6,7,8,9,10", true},
        // Anything else, compared exactly: every slot.
        {"1", "1,2,3,4,5,6,7,8,9,10", false},
        {"11", "1,2,3,4,5,6,7,8,9,10", false},
        {" 6", "1,2,3,4,5,6,7,8,9,10", false},
        {"6 ", "1,2,3,4,5,6,7,8,9,10", false},
        {"06", "1,2,3,4,5,6,7,8,9,10", false},
        {"abc", "1,2,3,4,5,6,7,8,9,10", false},
        {"", "1,2,3,4,5,6,7,8,9,10", false},
        {"\xA3\xB6", "1,2,3,4,5,6,7,8,9,10", false},  // full-width 6
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected result, so a call that leaves it unset fails.
        bool matched = !c.matched;
        EXPECT_EQ(usedSlots(core::SlotsUsed(c.text, &matched)), c.used) << '"' << c.text << '"';
        EXPECT_EQ(matched, c.matched) << '"' << c.text << '"';
    }
}

TEST(SlotMap, TheCountIsTheNumberOfSlotsUsed) {
    for (const core::SlotMapRow& row : core::kSlotMap) {
        int used = 0;
        // Each used slot adds 1.
        for (int n = 1; n <= 10; ++n) used += row.used[size_t(n)];
        EXPECT_EQ(std::to_string(used), row.count);
        EXPECT_FALSE(row.used[0]);
    }
}

}  // namespace
