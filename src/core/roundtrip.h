#pragma once
// How much earlier than its arrival a phone's buzz was pressed: half the phone's smallest
// recent round trip, the time a message takes one way when nothing holds it up. The board and
// the page exchange a ping every 200 ms while a buzz is armed or open, which also keeps a
// phone's Wi-Fi awake. Jitter only ever adds to a round trip, so the smallest recent one is
// the truest; a phone that became slower for good is followed within kRecent pings.
#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

namespace core {

class RoundTrips {
public:
    static constexpr std::chrono::milliseconds kPingInterval{200};
    static constexpr size_t kRecent = 25;  // five seconds of pings

    // A measured round trip; one below 0 (a clock that went back) is passed over.
    void add(std::chrono::nanoseconds roundTrip);
    std::optional<std::chrono::nanoseconds> smallest() const;
    // Half the smallest recent round trip; 0 before the first.
    std::chrono::nanoseconds correction() const;

private:
    std::deque<std::chrono::nanoseconds> recent_;
};

// The hold of the buzz judge (see buzz.h) while phones with these corrections may buzz: the
// largest, and the 同时 window beyond it, so that a 同时 is seen before the lock; 0 without
// a phone.
std::chrono::nanoseconds BuzzHold(const std::vector<std::chrono::nanoseconds>& corrections);

}  // namespace core
