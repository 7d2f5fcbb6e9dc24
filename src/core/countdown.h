#pragma once
// The contest's countdown: its rules on the monotonic clock. The remaining time is always the
// set time less the time run, read off the clock, so no count of timer ticks can drift.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace core {

// Typed seconds: digits alone (blanks around allowed), kMinSeconds to kMaxSeconds; nothing
// for any other text.
std::optional<int> CountdownSecondsFrom(const std::string& typed);

class Countdown {
public:
    using Clock = std::function<std::chrono::nanoseconds()>;
    enum class State {
        Idle,     // not started since the last reset: not shown
        Running,
        Paused,
        Ended,    // ran out: shows 00:00 until reset
    };
    // What plays at a moment of a run.
    enum class Cue { Tick, End };
    static constexpr int kTickSeconds = 5;  // a tick at each of the last seconds
    static constexpr int kDefaultSeconds = 30;
    // The seconds that can be set: up to 99:59 on the display.
    static constexpr int kMinSeconds = 1, kMaxSeconds = 5999;

    // The clock defaults to core::MonotonicNow.
    explicit Countdown(Clock clock = {});

    // The set time. Taken at once while idle, else at the next reset. At least 1 s.
    void setSeconds(int seconds);
    int seconds() const { return seconds_; }

    State state() const;
    bool shown() const { return state() != State::Idle; }
    bool running() const { return state() == State::Running; }

    // Idle or paused: runs. Running: pauses. Ended: nothing until reset.
    void startOrPause();
    void start();
    void pause();
    // Idle, with the set time.
    void reset();

    std::chrono::nanoseconds remaining() const;
    // Whole seconds shown: the remaining time rounded up, so 00:00 only at the end.
    int shownSeconds() const;
    // "mm:ss" of the shown seconds; minutes go past 59 rather than wrap.
    std::string text() const;
    // The last seconds and the end are shown in red.
    bool warning() const;

    // While running: the clock time of the next change of the shown text, of the next cue,
    // and which cue that is.
    std::optional<std::chrono::nanoseconds> nextTextChange() const;
    struct Planned {
        std::chrono::nanoseconds at;
        Cue cue;
    };
    // The first cue at or after `from` (a clock time) of this run, if any is left.
    std::optional<Planned> nextCue(std::chrono::nanoseconds from) const;

    static std::string Text(int seconds);

    // What a settings save hands over: a running countdown as the clock time of its end, so
    // that the new board shows the same time left however long the restart takes.
    struct Carried {
        int seconds = kDefaultSeconds;
        State state = State::Idle;  // Idle, Running (which may have run out) or Paused
        std::chrono::nanoseconds left{std::chrono::seconds(kDefaultSeconds)};  // idle or paused
        std::chrono::nanoseconds endsAt{0};                                    // running
        bool operator==(const Carried&) const = default;
    };
    Carried carried() const;
    void takeOver(const Carried& carried);

private:
    std::chrono::nanoseconds now() const;

    Clock clock_;
    int seconds_ = kDefaultSeconds;
    State state_ = State::Idle;  // Running here may have run out: state() tells
    std::chrono::nanoseconds left_;  // at pause, or at the last start
    std::chrono::nanoseconds startedAt_{0};
};

}  // namespace core
