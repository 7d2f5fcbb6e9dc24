#pragma once
// The hand-over a settings save started this instance with, taken off the command line
// before anything else, so that the saving instance waits no longer than it must.
#include <memory>
#include <optional>

#include "core/handover.h"

struct BoardHandOff {
    std::unique_ptr<core::Predecessor> predecessor;  // told once the board's first frame is drawn
    std::optional<core::HandOff> carried;            // what the board takes over
};
BoardHandOff TakeBoardHandOff(int& argc, char** argv);
