/*
 * Keeps a sliding window of round trips, takes half its minimum as a phone's correction, and sets
 * the hold by the largest correction among the phones.
 */
#include "core/roundtrip.h"

#include <algorithm>

#include "core/buzz.h"

namespace core {

void RoundTrips::add(std::chrono::nanoseconds roundTrip) {
    if (roundTrip < std::chrono::nanoseconds(0)) return;
    recent_.push_back(roundTrip);
    if (recent_.size() > kRecent) recent_.pop_front();
}

std::optional<std::chrono::nanoseconds> RoundTrips::smallest() const {
    if (recent_.empty()) return std::nullopt;
    return *std::min_element(recent_.begin(), recent_.end());
}

// Round trips of 30, 24 and 50 ms give 12 ms; an empty window gives 0.
std::chrono::nanoseconds RoundTrips::correction() const { return smallest().value_or(std::chrono::nanoseconds(0)) / 2; }

std::chrono::nanoseconds BuzzHold(const std::vector<std::chrono::nanoseconds>& corrections) {
    if (corrections.empty()) return std::chrono::nanoseconds(0);
    return *std::max_element(corrections.begin(), corrections.end()) + BuzzJudge::kTogether;
}

}  // namespace core
