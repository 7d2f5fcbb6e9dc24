/*
 * Checks that measured network delay is taken out of a phone's buzz, so that the earlier press
 * wins even when it arrives later. Round trips give each phone a correction, the largest
 * correction sets how long the judge waits, and a simulation runs both through the judge. The
 * simulation has a fixed seed and its own clock, so it repeats exactly and never sleeps.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <random>

#include "core/buzz.h"
#include "core/roundtrip.h"

using namespace core;
using namespace std::chrono;

TEST(RoundTrips, HalfTheSmallestRecentRoundTrip) {
    RoundTrips trips;
    EXPECT_EQ(trips.correction(), nanoseconds(0));
    EXPECT_FALSE(trips.smallest());
    trips.add(milliseconds(120));
    trips.add(milliseconds(100));
    // A negative round trip is dropped; if it counted, it would become the smallest and spoil the
    // correction.
    trips.add(milliseconds(-5));
    trips.add(milliseconds(400));  // a phone waking up
    EXPECT_EQ(trips.smallest(), milliseconds(100));
    EXPECT_EQ(trips.correction(), milliseconds(50));
    // Pushes the 120 and 100 out of the window, leaving the 400 and the new 300s. The smallest is
    // now 300, so the correction is 150.
    for (size_t i = 0; i < RoundTrips::kRecent - 1; ++i) trips.add(milliseconds(300));
    EXPECT_EQ(trips.correction(), milliseconds(150)) << "a phone slower for good is followed";
}

TEST(RoundTrips, TheHoldIsTheLargestCorrectionAndThe8ms) {
    EXPECT_EQ(BuzzHold({}), nanoseconds(0)) << "keys alone lock at once";
    // The largest correction, 102, plus 8 gives 110.
    EXPECT_EQ(BuzzHold({milliseconds(3), milliseconds(102), milliseconds(25)}), milliseconds(110));
}

namespace {

// A phone behind a link that delays each way by `oneWay` and up to `jitter` more.
struct Link {
    milliseconds oneWay;
    std::uniform_int_distribution<int> jitterUs;
    nanoseconds delay(std::mt19937& random) { return oneWay + microseconds(jitterUs(random)); }
};

// Pairs of buzzes `apart` ms apart in true time from phones behind the links, judged with
// each phone's correction (or none); returns how often the earlier one locked.
int earlierWins(bool corrected, milliseconds apart, int pairs) {
    std::mt19937 random(20270104);
    std::array<Link, 3> links{Link{milliseconds(5), std::uniform_int_distribution<int>(0, 8000)},
                              Link{milliseconds(50), std::uniform_int_distribution<int>(0, 8000)},
                              Link{milliseconds(200), std::uniform_int_distribution<int>(0, 8000)}};
    std::array<RoundTrips, 3> trips;
    const auto ping = [&] {
        // A round trip adds two separately drawn delays, so the two directions differ and half of
        // it is an estimate.
        for (size_t i = 0; i < links.size(); ++i) trips[i].add(links[i].delay(random) + links[i].delay(random));
    };
    // Fills the whole window before the first pair is judged.
    for (size_t i = 0; i < RoundTrips::kRecent; ++i) ping();

    int wins = 0;
    for (int pair = 0; pair < pairs; ++pair) {
        ping();
        // Runs through the six ordered pairs of three phones in six steps: 0-1, 1-2, 2-0, then
        // 0-2, 1-0, 2-1. The offset is 1 or 2, so a phone never meets itself.
        const size_t earlier = size_t(pair) % 3, later = (size_t(pair) + 1 + size_t(pair / 3) % 2) % 3;
        nanoseconds now = seconds(100 + pair);
        // The judge reads now by reference, so assigning to it below moves the judge's time.
        BuzzJudge judge([&] { return now; });
        std::vector<nanoseconds> corrections;
        for (const RoundTrips& t : trips) corrections.push_back(t.correction());
        // The hold covers all three links, including the one that sits out this pair.
        judge.setHold(corrected ? BuzzHold(corrections) : nanoseconds(0));
        judge.open();
        const nanoseconds pressed = now + milliseconds(500);
        struct Arrival {
            nanoseconds at;
            size_t phone;
        };
        std::array<Arrival, 2> arrivals{Arrival{pressed + links[earlier].delay(random), earlier},
                                        Arrival{pressed + apart + links[later].delay(random), later}};
        // Buzzes must reach the judge in order of arrival, or its clock would run backwards. A
        // press over the 200 ms link arrives after one made 20 ms later over the 5 ms link.
        std::sort(arrivals.begin(), arrivals.end(), [](const Arrival& a, const Arrival& b) { return a.at < b.at; });
        for (const Arrival& a : arrivals) {
            now = a.at;
            const nanoseconds correction = corrected ? trips[a.phone].correction() : nanoseconds(0);
            judge.buzz(int(a.phone) + 1, QStringLiteral("手机"), now - correction, correction);
        }
        // Jumps to the end of the hold, if one is running, so that update() can settle the winner.
        if (const auto due = judge.due()) now = *due;
        judge.update();
        EXPECT_EQ(judge.state(), BuzzJudge::State::Locked);
        wins += judge.locked() == int(earlier) + 1;
    }
    return wins;
}

}  // namespace

TEST(RoundTrips, TheEarlierOfTwoPhonesWinsWhateverTheirDelays) {
    // Jitter can mislead by at most 8 ms and the corrections by another 8 ms, which leaves 4 of
    // the 20 ms between the presses.
    EXPECT_GE(earlierWins(true, milliseconds(20), 200), 198);
    // Without correction the earlier press wins when its link is the faster one, about half of the
    // pairs.
    EXPECT_LT(earlierWins(false, milliseconds(20), 200), 150) << "by arrival alone the slow phone loses";
}
