/*
 * Drives the countdown with a hand-moved clock, so an hour passes at once and times can be checked
 * to the nanosecond. The countdown works out its state and text from the clock each time it is
 * asked, with no tick to feed it. The tests follow it from idle through running and paused to
 * ended, then its sound cues, its hand-over to another countdown across a restart, and the limits
 * on typed and set seconds.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "core/countdown.h"

using namespace core;
using namespace std::chrono;

namespace {

struct FakeClock {
    nanoseconds now{seconds(1000)};
    // The returned function holds a pointer to this object, so the FakeClock must outlive each
    // Countdown made from it and must not be moved. In the tests it is declared first and so
    // destroyed last.
    Countdown::Clock clock() {
        return [this] { return now; };
    }
    void advance(nanoseconds d) { now += d; }
};

}  // namespace

TEST(Countdown, StartsPausesResumesAndResets) {
    FakeClock c;
    Countdown down(c.clock());
    EXPECT_EQ(down.state(), Countdown::State::Idle);
    EXPECT_FALSE(down.shown());
    EXPECT_EQ(down.text(), "00:30");
    down.startOrPause();
    EXPECT_EQ(down.state(), Countdown::State::Running);
    c.advance(milliseconds(10'400));
    // 30 s - 10.4 s leaves 19.6 s, which shows as 20 because a started second counts as whole.
    EXPECT_EQ(down.remaining(), milliseconds(19'600));
    EXPECT_EQ(down.text(), "00:20");  // rounded up
    down.startOrPause();
    EXPECT_EQ(down.state(), Countdown::State::Paused);
    c.advance(seconds(100));  // a pause takes nothing off
    EXPECT_EQ(down.remaining(), milliseconds(19'600));
    EXPECT_TRUE(down.shown());
    down.startOrPause();
    c.advance(milliseconds(4'600));
    // 19.6 s - 4.6 s is exactly 15 s, so rounding up adds nothing.
    EXPECT_EQ(down.text(), "00:15");
    EXPECT_FALSE(down.warning());
    down.reset();
    EXPECT_EQ(down.state(), Countdown::State::Idle);
    EXPECT_EQ(down.remaining(), seconds(30));
    EXPECT_FALSE(down.shown());
}

TEST(Countdown, EndsAtTheSetTimeAndStaysAtZeroUntilReset) {
    FakeClock c;
    Countdown down(c.clock());
    // Set while idle, the new length shows at once.
    down.setSeconds(90);
    EXPECT_EQ(down.text(), "01:30");
    down.start();
    c.advance(seconds(85));
    EXPECT_TRUE(down.warning()) << "the last 5 s are red";
    EXPECT_EQ(down.text(), "00:05");
    // One nanosecond before the end the text is still 00:01; 00:00 appears only together with the
    // Ended state.
    c.advance(seconds(5) - nanoseconds(1));
    EXPECT_EQ(down.state(), Countdown::State::Running);
    EXPECT_EQ(down.text(), "00:01");
    c.advance(nanoseconds(1));
    EXPECT_EQ(down.state(), Countdown::State::Ended);
    EXPECT_EQ(down.text(), "00:00");
    EXPECT_TRUE(down.warning());
    // Neither a start nor a pause changes an ended countdown; only a reset does.
    down.startOrPause();
    c.advance(seconds(10));
    EXPECT_EQ(down.state(), Countdown::State::Ended);
    EXPECT_EQ(down.text(), "00:00");
    down.reset();
    EXPECT_EQ(down.text(), "01:30");
}

TEST(Countdown, SetSecondsWaitForTheNextResetWhileShown) {
    FakeClock c;
    Countdown down(c.clock());
    down.start();
    // A running countdown keeps its length; the 10 s come in with the reset.
    down.setSeconds(10);
    EXPECT_EQ(down.text(), "00:30");
    down.reset();
    EXPECT_EQ(down.text(), "00:10");
    down.setSeconds(0);
    EXPECT_EQ(down.seconds(), 1);
}

TEST(Countdown, CuesTickAtTheLastFiveSecondsAndEnd) {
    FakeClock c;
    Countdown down(c.clock());
    down.setSeconds(3);
    const nanoseconds start = c.now;
    down.start();
    std::vector<std::pair<nanoseconds, Countdown::Cue>> cues;
    nanoseconds from = c.now;
    while (auto cue = down.nextCue(from)) {
        cues.push_back({cue->at - start, cue->cue});
        // Steps just past the cue found. A cue exactly at the time asked for is returned too, as
        // the tick at 0 s shows, so without the extra nanosecond the loop would get the same one
        // again and never finish.
        from = cue->at + nanoseconds(1);
    }
    const std::vector<std::pair<nanoseconds, Countdown::Cue>> expected = {
        {seconds(0), Countdown::Cue::Tick},
        {seconds(1), Countdown::Cue::Tick},
        {seconds(2), Countdown::Cue::Tick},
        {seconds(3), Countdown::Cue::End},
    };
    EXPECT_EQ(cues, expected);
    // A longer run ticks only in its last five seconds.
    down.setSeconds(60);
    // The clock has not moved in this test, so the 3 s run is still on and the 60 s need a reset
    // to take effect.
    down.reset();
    down.start();
    const auto first = down.nextCue(c.now);
    ASSERT_TRUE(first);
    // The first tick comes with five seconds left: 60 - 5 = 55.
    EXPECT_EQ(first->at - c.now, seconds(55));
    EXPECT_EQ(first->cue, Countdown::Cue::Tick);
    down.pause();
    EXPECT_FALSE(down.nextCue(c.now)) << "nothing plays while paused";
}

// A clock read at irregular, late wake-ups, as a busy program reads it: the end comes at the
// set time to the nanosecond, however many wake-ups there were.
TEST(Countdown, DoesNotDriftOverAnHour) {
    FakeClock c;
    Countdown down(c.clock());
    down.setSeconds(3600);
    const nanoseconds start = c.now;
    down.start();
    int wakeups = 0;
    int lastShown = down.shownSeconds();
    while (down.state() == Countdown::State::Running) {
        // Dereferenced without a check: while the state is Running there has to be a next change.
        const nanoseconds next = *down.nextTextChange();
        EXPECT_GT(next, c.now);
        // Woken up to 16 ms late, or early at times.
        const int late = (wakeups * 7919) % 23 - 6;
        // The offset runs from -6 to 16 ms. An early wake-up could land at or before the present
        // time, so the clock is pushed on by at least a nanosecond; otherwise it could go back or
        // stand still.
        c.now = std::max(c.now + nanoseconds(1), next + milliseconds(late));
        const int shown = down.shownSeconds();
        // Equal is allowed, since an early wake-up finds the text unchanged.
        EXPECT_LE(shown, lastShown);
        lastShown = shown;
        ++wakeups;
    }
    // Each of the 3600 seconds needs a wake-up, and the early ones come on top.
    EXPECT_GT(wakeups, 3600);
    const auto end = c.now - start;
    EXPECT_GE(end, seconds(3600));
    // The last wake-up is at most 16 ms late, so any error that added up over the hour would show
    // here.
    EXPECT_LT(end, seconds(3600) + milliseconds(17)) << "ended late";
    // Read exactly at the end.
    Countdown exact(c.clock());
    exact.setSeconds(3600);
    exact.start();
    c.advance(seconds(3600) - nanoseconds(1));
    EXPECT_EQ(exact.state(), Countdown::State::Running);
    c.advance(nanoseconds(1));
    EXPECT_EQ(exact.state(), Countdown::State::Ended);
}

// Minutes are not capped or turned into hours: 6000 s gives 100:00.
TEST(Countdown, TextIsMinutesAndSeconds) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{0, "00:00"}, {5, "00:05"}, {59, "00:59"}, {60, "01:00"}, {120, "02:00"}, {3599, "59:59"}, {6000, "100:00"}};
    for (const auto& c : cases) EXPECT_EQ(Countdown::Text(c.seconds), c.text) << c.seconds;
}

TEST(Countdown, ATakenOverCountdownGoesOnAsItWasWhateverTheTimeBetween) {
    FakeClock c;
    Countdown saving(c.clock());
    saving.setSeconds(20);
    saving.start();
    c.advance(milliseconds(2'345));
    // Taken before the pause and again after it, so one run yields both a running and a paused
    // state to hand over.
    const Countdown::Carried running = saving.carried();
    saving.pause();
    const Countdown::Carried paused = saving.carried();
    c.advance(milliseconds(700));  // the restart
    // Running: the same end on the clock, so the time the restart took is run too.
    Countdown taken(c.clock());
    taken.takeOver(running);
    EXPECT_EQ(taken.state(), Countdown::State::Running);
    EXPECT_EQ(taken.seconds(), 20);
    // 20000 - 2345 - 700 = 16955 ms left.
    EXPECT_EQ(taken.remaining(), milliseconds(20'000 - 2'345 - 700));
    c.advance(milliseconds(20'000));
    EXPECT_EQ(taken.state(), Countdown::State::Ended);
    taken.reset();
    EXPECT_EQ(taken.remaining(), seconds(20)) << "the set seconds came along";
    // Paused: the same time left, however long the restart.
    Countdown again(c.clock());
    again.takeOver(paused);
    EXPECT_EQ(again.state(), Countdown::State::Paused);
    EXPECT_EQ(again.remaining(), milliseconds(20'000 - 2'345));
    again.start();
    c.advance(milliseconds(1'000));
    // Only the 1000 ms run after the start come off the paused 17655 ms, leaving 16655.
    EXPECT_EQ(again.remaining(), milliseconds(20'000 - 3'345));
    // A countdown that ran out while the new board came up has ended there too.
    Countdown late(c.clock());
    // By now the clock stands 24045 ms after the start of a 20 s run.
    late.takeOver(running);
    EXPECT_EQ(late.state(), Countdown::State::Ended);
    EXPECT_EQ(late.text(), "00:00");
    // Idle keeps only the set seconds.
    Countdown idle(c.clock());
    Countdown::Carried set;
    set.seconds = 90;
    idle.takeOver(set);
    EXPECT_EQ(idle.state(), Countdown::State::Idle);
    EXPECT_EQ(idle.remaining(), seconds(90));
}

// Blanks around the number and leading zeros pass, but a sign does not, and a number too long for
// an int yields nothing. Out-of-range input is refused here, whereas setSeconds() moves it to the
// nearest limit.
TEST(Countdown, TypedSecondsAreOneTo5999) {
    const struct {
        const char* typed;
        std::optional<int> seconds;
    } cases[] = {
        {"1", 1},       {"30", 30},   {" 45 ", 45},      {"5999", 5999},   {"0005", 5},
        {"0", {}},      {"00", {}},   {"6000", {}},      {"9999", {}},     {"99999", {}},
        {"", {}},       {"  ", {}},   {"-5", {}},        {"+5", {}},       {"1.5", {}},
        {"1e3", {}},    {"3 0", {}},  {"abc", {}},       {"99999999999999999999", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(CountdownSecondsFrom(c.typed), c.seconds) << '"' << c.typed << '"';
}

TEST(Countdown, SetSecondsStaysWithinTheRange) {
    FakeClock c;
    Countdown down(c.clock());
    down.setSeconds(99999);
    EXPECT_EQ(down.seconds(), Countdown::kMaxSeconds);
    // 99 * 60 + 59 = 5999, the largest value accepted when typed.
    EXPECT_EQ(down.text(), "99:59");
    down.setSeconds(0);
    EXPECT_EQ(down.seconds(), 1);
}
