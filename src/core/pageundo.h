#pragma once
// A phone page's own undo: each page takes back its own presses, last first, never another
// page's or the board's. Taking one back is a new change (an undo step of the board like a
// press), logged as 撤销 with the page's name.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/scores.h"

namespace core {

class PageUndo {
public:
    static constexpr size_t kPresses = 1000;  // the presses kept of each page, the oldest forgotten
    static constexpr size_t kPages = 1024;    // the pages kept, the least recent forgotten

    // Observes `scores`, which must outlive it.
    explicit PageUndo(Scores& scores);

    // A press of the page (named `device` in the log), as Scores::press. Returns whether it counted.
    bool press(const std::string& page, const std::string& device, int slot, int32_t step, PressDirection direction);
    // Takes back the page's last press still standing: the slot's text before it when nothing
    // changed the slot since, a press the other way by `step` when another page's or the
    // board's press did. An undo, redo, reset or restore of the board on a slot forgets the
    // presses on it. Returns whether a press was taken back.
    bool undo(const std::string& page, const std::string& device, int32_t step);

private:
    struct Press {
        int slot;
        PressDirection direction;
        std::string before, after;
    };
    struct Page {
        std::vector<Press> presses;  // oldest first
        uint64_t used = 0;
    };
    void forget(const ScoreChange& change);
    Page& page(const std::string& id);

    Scores& scores_;
    std::map<std::string, Page> pages_;
    uint64_t uses_ = 0;
};

}  // namespace core
