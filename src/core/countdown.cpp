/*
 * Keeps a countdown as two values, the time left at the last start and the clock time of that
 * start, and works out everything shown from them and the clock. Running out is not stored:
 * state() derives it, so the other methods ask state() where a finished run matters, and `state_`
 * stays Running until a reset or takeover. pause() folds the time run into `left_`, and reset()
 * fills it from the set time.
 */
#include "core/countdown.h"

#include <algorithm>
#include <cstdio>

#include "core/system.h"

namespace core {

using std::chrono::nanoseconds;
using Secs = std::chrono::seconds;

Countdown::Countdown(Clock clock) : clock_(std::move(clock)), left_(Secs(kDefaultSeconds)) {}

nanoseconds Countdown::now() const { return clock_ ? clock_() : MonotonicNow(); }

std::optional<int> CountdownSecondsFrom(const std::string& typed) {
    const size_t first = typed.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const size_t last = typed.find_last_not_of(' ');
    int value = 0;
    for (size_t i = first; i <= last; ++i) {
        if (typed[i] < '0' || typed[i] > '9') return std::nullopt;
        value = value * 10 + (typed[i] - '0');
        // Checked at each digit, so that a long text is refused before the value can overflow;
        // leading zeros pass, and "0030" is 30.
        if (value > Countdown::kMaxSeconds) return std::nullopt;
    }
    if (value < Countdown::kMinSeconds) return std::nullopt;
    return value;
}

void Countdown::setSeconds(int s) {
    seconds_ = std::clamp(s, kMinSeconds, kMaxSeconds);
    // A run under way or paused keeps its time; reset() brings in the new one.
    if (state_ == State::Idle) left_ = Secs(seconds_);
}

Countdown::State Countdown::state() const {
    if (state_ == State::Running && now() - startedAt_ >= left_) return State::Ended;
    return state_;
}

void Countdown::startOrPause() {
    switch (state()) {
    case State::Idle:
    case State::Paused:
        start();
        break;
    case State::Running:
        pause();
        break;
    case State::Ended:
        break;
    }
}

void Countdown::start() {
    const State s = state();
    // An ended countdown is refused too, so it needs a reset() before it can run again.
    if (s != State::Idle && s != State::Paused) return;
    startedAt_ = now();
    state_ = State::Running;
}

void Countdown::pause() {
    if (state() != State::Running) return;
    // With 30 s left and 12 s run, 18 s remain for the next start.
    left_ -= now() - startedAt_;
    state_ = State::Paused;
}

void Countdown::reset() {
    state_ = State::Idle;
    left_ = Secs(seconds_);
}

nanoseconds Countdown::remaining() const {
    switch (state()) {
    case State::Running:
        return left_ - (now() - startedAt_);
    case State::Ended:
        return nanoseconds(0);
    default:
        return left_;
    }
}

int Countdown::shownSeconds() const {
    const nanoseconds r = remaining();
    // Rounds up: 3.2 s shows 4, and exactly 3 s shows 3.
    return int((r.count() + 999'999'999) / 1'000'000'000);
}

std::string Countdown::Text(int s) {
    char text[24];
    std::snprintf(text, sizeof text, "%02d:%02d", s / 60, s % 60);
    return text;
}

std::string Countdown::text() const { return Text(shownSeconds()); }

// The idle check keeps a set time of 5 s or less from warning before it starts.
bool Countdown::warning() const { return shown() && remaining() <= Secs(kTickSeconds); }

std::optional<nanoseconds> Countdown::nextTextChange() const {
    if (state() != State::Running) return std::nullopt;
    // The text changes when the remaining time reaches a whole second.
    const nanoseconds r = remaining();
    // With 3.2 s left the text shows 4 and changes at 3 s, so 0.2 s from now. At exactly 3 s it
    // shows 3, and the next change is a full second away.
    const nanoseconds whole = Secs(shownSeconds() - 1);
    return now() + (r - whole);
}

std::optional<Countdown::Planned> Countdown::nextCue(nanoseconds from) const {
    if (state() != State::Running) return std::nullopt;
    const nanoseconds end = startedAt_ + left_;
    for (int k = kTickSeconds; k >= 1; --k) {
        // For an end at 130 s and `from` at 126.5 s, the ticks at 125 and 126 are past, and the
        // one at 127 is returned. A cue exactly at `from` counts, so a caller must ask from a
        // later moment to get the next.
        const nanoseconds at = end - Secs(k);
        // Only moments of this run: a run resumed at 3.5 s ticks from 3 s on.
        if (at >= from && at >= startedAt_) return Planned{at, Cue::Tick};
    }
    if (end >= from) return Planned{end, Cue::End};
    return std::nullopt;
}

Countdown::Carried Countdown::carried() const {
    Carried c;
    c.seconds = seconds_;
    // The stored state, not state(): a run that has ended goes over as Running with its end in the
    // past.
    c.state = state_;
    c.left = left_;
    if (state_ == State::Running) c.endsAt = startedAt_ + left_;
    return c;
}

void Countdown::takeOver(const Carried& c) {
    seconds_ = std::max(1, c.seconds);
    switch (c.state) {
    case State::Running:
        startedAt_ = now();
        // An end already past leaves zero or less, which state() reports as Ended at once. Both
        // clocks must count from the same origin for `endsAt` to hold.
        left_ = c.endsAt - startedAt_;
        state_ = State::Running;
        break;
    case State::Paused:
        left_ = std::max(nanoseconds(0), c.left);
        state_ = State::Paused;
        break;
    default:
        reset();
        break;
    }
}

}  // namespace core
