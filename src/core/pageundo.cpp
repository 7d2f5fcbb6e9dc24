/*
 * Keeps a list of score-changing presses for each page id and pops it from the end to take them
 * back. The constructor subscribes to the scores, so changes from other causes reach forget, which
 * strikes the presses on the slots they changed; presses and page undos leave the lists alone.
 */
#include "core/pageundo.h"

#include <algorithm>

namespace core {

PageUndo::PageUndo(Scores& scores) : scores_(scores) {
    scores_.observe([this](const ScoreChange& change) { forget(change); });
}

void PageUndo::forget(const ScoreChange& change) {
    if (change.cause == ScoreCause::Press || change.cause == ScoreCause::PageUndo) return;
    for (auto& [id, page] : pages_)
        std::erase_if(page.presses, [&](const Press& p) { return change.changed(p.slot); });
}

PageUndo::Page& PageUndo::page(const std::string& id) {
    auto it = pages_.find(id);
    if (it == pages_.end()) {
        // Room is made before the new entry goes in: that one starts with used 0 and would itself
        // be picked as the least recent.
        if (pages_.size() >= kPages)
            pages_.erase(std::min_element(pages_.begin(), pages_.end(),
                                          [](const auto& a, const auto& b) { return a.second.used < b.second.used; }));
        it = pages_.emplace(id, Page{}).first;
    }
    it->second.used = ++uses_;
    return it->second;
}

bool PageUndo::press(const std::string& id, const std::string& device, int slot, int32_t step, PressDirection direction) {
    if (slot < 1 || slot > kSlotCount) return false;
    const std::string before = scores_.text(slot);
    if (!scores_.press(slot, step, direction, PressSource::Phone, device)) return false;
    if (scores_.text(slot) == before) return true;  // at the clamp: nothing to take back
    Page& p = page(id);
    p.presses.push_back({slot, direction, before, scores_.text(slot)});
    if (p.presses.size() > kPresses) p.presses.erase(p.presses.begin());
    return true;
}

bool PageUndo::undo(const std::string& id, const std::string& device, int32_t step) {
    Page& p = page(id);
    while (!p.presses.empty()) {
        const Press last = p.presses.back();
        p.presses.pop_back();
        std::optional<std::string> text = last.before;
        // A press that took 10 to 15 is undone by restoring 10 while the slot still reads 15. If
        // another page has since made it 20, restoring 10 would wipe out that press too, so the
        // way back is worked out from 20.
        if (scores_.text(last.slot) != last.after) {
            const PressDirection back =
                last.direction == PressDirection::Add ? PressDirection::Subtract : PressDirection::Add;
            text = ScoreTextAfterPress(scores_.text(last.slot), step, back);
        }
        // The press is already off the list, so one that yields no text or is not accepted is
        // dropped for good and the next older one is tried.
        if (!text) continue;
        ScoreTexts after = scores_.texts();
        after[size_t(last.slot - 1)] = *text;
        if (scores_.replace(after, ScoreCause::PageUndo, device)) return true;
    }
    return false;
}

}  // namespace core
