/*
 * Judges a buzzer round by press times. buzz() puts presses into buzzes_ in time order; while Open
 * the earliest sets firstAt_, and due() tells when update() may call decide(), which gives the
 * waiting presses their results and locks. A press after the lock is judged on arrival. open()
 * works only from Armed, and answered() or rearm() leads back there. Results are copied into
 * judged_ until takeJudged() collects them.
 */
#include "core/buzz.h"

#include <algorithm>

#include "core/scores.h"
#include "core/system.h"

namespace core {

using std::chrono::nanoseconds;

BuzzJudge::BuzzJudge(Clock clock) : clock_(std::move(clock)) {}

nanoseconds BuzzJudge::now() const { return clock_ ? clock_() : MonotonicNow(); }

// A negative hold becomes 0 and 2 s becomes 1 s. due() reads hold_ at each call, so a change also
// moves the deadline of a buzz already waiting.
void BuzzJudge::setHold(nanoseconds hold) { hold_ = std::clamp<nanoseconds>(hold, nanoseconds(0), kLongestHold); }

bool BuzzJudge::open(std::optional<nanoseconds> at) {
    if (state_ != State::Armed) return false;
    openedAt_ = at ? *at : now();
    state_ = State::Open;
    return true;
}

bool BuzzJudge::mashing(int slot, nanoseconds at) {
    const auto last = lastPress_.find(slot);
    // The distance is absolute because a corrected time can lie before the last one. The press is
    // stored even when it is mashing, so presses 200 ms apart keep being passed over.
    const bool mash = last != lastPress_.end() && std::chrono::abs(at - last->second) < kMashing;
    lastPress_[slot] = at;
    return mash;
}

BuzzJudge::Outcome BuzzJudge::buzz(int slot, const QString& device, nanoseconds at, nanoseconds correction) {
    if (slot < 1 || slot > kSlotCount) return Outcome::Passed;
    // Called before the bar is checked, so that a barred team's presses also renew its last time.
    const bool mash = mashing(slot, at);
    if (mash || barred(slot) || counted_.count(slot)) return Outcome::Passed;
    Buzz buzz{question_, slot, device, at, correction, std::nullopt, std::nullopt};
    // A press at exactly openedAt_ counts; one timed earlier is a foul even when it arrives after
    // the lock.
    if (state_ == State::Armed || at < openedAt_) {
        barred_.insert(slot);
        buzz.result = Result::Foul;
        judged_.push_back(buzz);
        list(std::move(buzz));
        return Outcome::Foul;
    }
    counted_.insert(slot);
    buzz.sinceOpen = std::chrono::floor<std::chrono::milliseconds>(at - openedAt_);
    if (state_ == State::Open) {
        // An earlier press that arrives later moves firstAt_ back, and with it the deadline from
        // due().
        if (!firstAt_ || at < *firstAt_) firstAt_ = at;
        list(std::move(buzz));
        update();
        return Outcome::Listed;
    }
    // Locked: late, or as early as the first and so 同时 with it.
    const bool together = at <= *firstAt_ + kTogether;
    buzz.result = together ? Result::Together : Result::Late;
    judged_.push_back(buzz);
    list(std::move(buzz));
    if (together) {
        for (Buzz& b : buzzes_)
            if (ofThisOpen(b) && b.result == Result::First) judge(b, Result::Together);
        locked_.reset();
    }
    return Outcome::Listed;
}

bool BuzzJudge::ofThisOpen(const Buzz& buzz) const { return buzz.sinceOpen && buzz.at >= openedAt_; }

void BuzzJudge::list(Buzz buzz) {
    // Equal times keep their order of arrival, as upper_bound goes past them.
    const auto later = std::upper_bound(buzzes_.begin(), buzzes_.end(), buzz.at,
                                        [](nanoseconds at, const Buzz& b) { return at < b.at; });
    buzzes_.insert(later, std::move(buzz));
}

void BuzzJudge::judge(Buzz& buzz, Result result) {
    buzz.result = result;
    judged_.push_back(buzz);
}

void BuzzJudge::update() {
    // Without a hold nothing is waited for, even a press that the clock has not reached.
    if (const std::optional<nanoseconds> at = due(); at && (hold_ == nanoseconds(0) || now() >= *at)) decide();
}

std::optional<nanoseconds> BuzzJudge::due() const {
    if (state_ != State::Open || !firstAt_) return std::nullopt;
    return *firstAt_ + hold_;
}

// Needs firstAt_, which both callers make sure of. With a first press at 100 ms and others at 106
// and 120, the limit is 108: the first two become Together, the third Late, and locked_ stays
// empty until pick().
void BuzzJudge::decide() {
    std::vector<Buzz*> waiting;
    for (Buzz& b : buzzes_)
        if (!b.result) waiting.push_back(&b);
    const size_t together = size_t(std::count_if(waiting.begin(), waiting.end(),
                                                 [&](const Buzz* b) { return b->at <= *firstAt_ + kTogether; }));
    for (Buzz* b : waiting)
        judge(*b, b->at > *firstAt_ + kTogether ? Result::Late : together > 1 ? Result::Together : Result::First);
    if (together == 1) locked_ = waiting.front()->slot;
    state_ = State::Locked;
}

std::vector<int> BuzzJudge::together() const {
    std::vector<int> teams;
    for (const Buzz& b : buzzes_)
        if (ofThisOpen(b) && b.result == Result::Together) teams.push_back(b.slot);
    return teams;
}

bool BuzzJudge::pick(int slot) {
    if (state_ != State::Locked || locked_) return false;
    for (const Buzz& b : buzzes_)
        if (ofThisOpen(b) && b.slot == slot && b.result == Result::Together) {
            locked_ = slot;
            return true;
        }
    return false;
}

bool BuzzJudge::answered() {
    if (state_ != State::Locked || !locked_) return false;
    ++question_;
    buzzes_.clear();
    arm();
    return true;
}

void BuzzJudge::rearm() {
    // Buzzes still waiting for earlier ones are judged as they stand, never left without a result.
    if (state_ == State::Open && firstAt_) decide();
    arm();
}

// lastPress_ is kept, so that mashing is still recognised across the change of round.
void BuzzJudge::arm() {
    state_ = State::Armed;
    firstAt_.reset();
    locked_.reset();
    barred_.clear();
    counted_.clear();
}

void BuzzJudge::pardon(int slot) { barred_.erase(slot); }

void BuzzJudge::bar(int slot) {
    if (slot >= 1 && slot <= kSlotCount) barred_.insert(slot);
}

// Searches from the latest press time backwards. An empty result means either no entry or one
// still waiting to be judged.
std::optional<BuzzJudge::Result> BuzzJudge::resultOf(int slot) const {
    for (auto b = buzzes_.rbegin(); b != buzzes_.rend(); ++b)
        if (b->slot == slot) return b->result;
    return std::nullopt;
}

std::vector<BuzzJudge::Buzz> BuzzJudge::takeJudged() { return std::exchange(judged_, {}); }

QString BuzzJudge::StateName(State state) {
    static const char* const names[] = {"准备", "抢答中", "锁定"};  // in the order of State
    return QString::fromUtf8(names[size_t(state)]);
}

QString BuzzJudge::ResultName(Result result) {
    static const char* const names[] = {"第一", "同时", "慢了", "违规"};  // in the order of Result
    return QString::fromUtf8(names[size_t(result)]);
}

}  // namespace core
