#pragma once
// The buzz (抢答) of a buzzer round: who was first, judged by the time of each press.
//
// 准备 (Armed: the question is read) -> 开始抢答 -> 抢答中 (Open) -> 锁定 (Locked, with the team
// that buzzed first) -> 对 or 错 (the question is over) or 重新抢答 -> 准备.
//
// - A buzz pressed while the buzz is armed (arriving then, or judged before the open) is 违规:
//   the team is marked and barred from this question until 重新抢答 (or until its foul is
//   taken back).
// - The first buzz after the open locks. Buzzes within 8 ms of the first are 同时, all of them
//   marked, and the operator picks one; none is chosen by the order they came in. Every later
//   one is 慢了, and so is every buzz while locked.
// - A team's buzz within 0.3 s of its last press is passed over (mashing), and so is a second
//   buzz of a team that has its entry since the open: mashing across 对, 错 or 重新抢答 is
//   no foul.
// - Every buzz that counts has its entry in the question's list, in the order of its time;
//   no entry is ever replaced or dropped by a later one.
//
// A buzz carries the time of its press on the judge's clock: a key's the window system's time
// of the event, a phone's its arrival less its correction (see roundtrip.h). A phone's buzz
// arrives its correction after the time it is judged at, so that one still under way can come
// first, the first buzz waits `hold` for earlier ones before it locks: the largest correction
// of the phones that buzz (and a little more, so that a 同时 is seen before the lock). With
// keys alone the hold is 0 and the first buzz locks at once; a 同时 after the lock turns the
// first into 同时 too.
#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace core {

class BuzzJudge {
public:
    using Clock = std::function<std::chrono::nanoseconds()>;
    enum class State { Armed, Open, Locked };          // 准备, 抢答中, 锁定
    enum class Result { First, Together, Late, Foul };  // 第一, 同时, 慢了, 违规
    static constexpr std::chrono::milliseconds kTogether{8};
    static constexpr std::chrono::milliseconds kMashing{300};
    static constexpr std::chrono::milliseconds kLongestHold{1000};

    struct Buzz {
        int question = 0;  // counted from 1 at the start of the contest
        int slot = 0;
        QString device;    // "按键" or the phone's name
        std::chrono::nanoseconds at{0};          // of the press, on the judge's clock
        std::chrono::nanoseconds correction{0};  // taken off a phone's arrival
        std::optional<std::chrono::milliseconds> sinceOpen;  // none for a foul
        std::optional<Result> result;  // none while the first buzz waits for earlier ones
        bool operator==(const Buzz&) const = default;
    };

    enum class Outcome {
        Passed,  // no buzz: out of range, barred, or mashing
        Listed,
        Foul,    // listed as 违规: the round's foul points are due, as one change
    };

    // The clock defaults to core::MonotonicNow.
    explicit BuzzJudge(Clock clock = {});

    State state() const { return state_; }
    int question() const { return question_; }

    // How long a first buzz waits for earlier ones still under way; 0 to kLongestHold.
    void setHold(std::chrono::nanoseconds hold);

    // 开始抢答 at `at` (the key's time; now by default). Only while armed.
    bool open(std::optional<std::chrono::nanoseconds> at = std::nullopt);
    // A buzz of `slot` (1 to 10) pressed at `at`.
    Outcome buzz(int slot, const QString& device, std::chrono::nanoseconds at,
                 std::chrono::nanoseconds correction = std::chrono::nanoseconds(0));
    // The same, pressed now.
    Outcome buzzNow(int slot, const QString& device) { return buzz(slot, device, now()); }
    // Locks once the first buzz has waited its hold; the owner calls it at due().
    void update();
    std::optional<std::chrono::nanoseconds> due() const;

    // While locked: the team that answers; nothing while 同时 teams wait for the pick.
    std::optional<int> locked() const { return locked_; }
    // While locked: the teams marked 同时, in order; empty when one team was first.
    std::vector<int> together() const;
    // The operator's pick among the 同时 teams.
    bool pick(int slot);

    // 对 or 错 applied to the locked team: the question is over, the next one is armed.
    bool answered();
    // 重新抢答: the same question armed again, every bar lifted.
    void rearm();

    // A foul taken back (its points undone): the team may buzz again; its entry stays.
    void pardon(int slot);
    // The foul made again (redone).
    void bar(int slot);
    bool barred(int slot) const { return barred_.count(slot) > 0; }

    // This question's buzzes, in the order of their times.
    const std::vector<Buzz>& buzzes() const { return buzzes_; }
    // The team's latest result in this question.
    std::optional<Result> resultOf(int slot) const;
    // The buzzes judged since the last call, in the order they were judged: each once, for
    // the record.
    std::vector<Buzz> takeJudged();

    static QString StateName(State state);    // "准备", "抢答中", "锁定"
    static QString ResultName(Result result);  // "第一", "同时", "慢了", "违规"

private:
    std::chrono::nanoseconds now() const;
    bool mashing(int slot, std::chrono::nanoseconds at);
    // Whether a buzz counted since the last open (not a foul, not one before a 重新抢答).
    bool ofThisOpen(const Buzz& buzz) const;
    void list(Buzz buzz);
    void judge(Buzz& buzz, Result result);
    void decide();
    void arm();

    Clock clock_;
    State state_ = State::Armed;
    int question_ = 1;
    std::chrono::nanoseconds hold_{0};
    std::chrono::nanoseconds openedAt_{0};
    std::optional<std::chrono::nanoseconds> firstAt_;  // of the first buzz since the open
    std::optional<int> locked_;
    std::set<int> barred_;
    std::set<int> counted_;  // the teams with an entry since the open
    std::map<int, std::chrono::nanoseconds> lastPress_;
    std::vector<Buzz> buzzes_;
    std::vector<Buzz> judged_;
};

}  // namespace core
