/*
 * Drives a BuzzJudge through whole questions on a clock that moves only when a test moves it, so
 * limits of a few milliseconds can be hit exactly. The first test is a table: each row runs a list
 * of steps on a fresh Rig, then compares a one-line summary of the judge and the outcomes its
 * buzzes returned. The second follows one judge over two questions and checks that judgements are
 * handed out once, and that picks, bars and the question number behave. Press times and the clock
 * are separate, so a buzz can be handled later than it was pressed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <QStringList>
#include <functional>

#include "core/buzz.h"

using namespace core;
using namespace std::chrono;
using Outcome = BuzzJudge::Outcome;

namespace {

// A judge on a clock the test moves, in milliseconds.
struct Rig {
    // Starts at 10 s so that a row can press at 9000 before its first clock step and still lie in
    // the past. It stands before the judge, whose clock reads it through this Rig's address; a Rig
    // therefore has to stay where it was made.
    milliseconds now{10'000};
    BuzzJudge judge{[this] { return nanoseconds(now); }};
    std::vector<Outcome> outcomes;

    void key(int slot, int pressedAt) { outcomes.push_back(judge.buzz(slot, QStringLiteral("按键"), milliseconds(pressedAt))); }
    // Arrives now; judged `correction` earlier.
    void phone(int slot, int correction) {
        // The judge gets both the corrected time and the size of the correction: phone(2, 150) at
        // 1200 is a press at 1050, 50 ms after an open at 1000.
        outcomes.push_back(judge.buzz(slot, QStringLiteral("手机%1").arg(slot), now - milliseconds(correction),
                                      milliseconds(correction)));
    }

    // "锁定 2 | 2:120:第一 3:130:慢了 1:-:违规": the state, the locked team (or the 同时 ones
    // in brackets), then the question's buzzes: slot, ms after the open, result.
    std::string summary() const {
        QString s = BuzzJudge::StateName(judge.state());
        if (judge.locked()) s += QStringLiteral(" %1").arg(*judge.locked());
        if (!judge.together().empty()) {
            QStringList t;
            for (int slot : judge.together()) t << QString::number(slot);
            s += QStringLiteral(" [%1]").arg(t.join(u','));
        }
        s += QStringLiteral(" |");
        // A "-" stands for a press with no time since the open, as for a foul, and "?" for a buzz
        // that still waits for its judgement.
        for (const BuzzJudge::Buzz& b : judge.buzzes())
            s += QStringLiteral(" %1:%2:%3")
                     .arg(b.slot)
                     .arg(b.sinceOpen ? QString::number(b.sinceOpen->count()) : QStringLiteral("-"))
                     .arg(b.result ? BuzzJudge::ResultName(*b.result) : QStringLiteral("?"));
        return s.toStdString();
    }
};

using Step = std::function<void(Rig&)>;
// Moves the clock without telling the judge. A hold that has run out takes effect at the next
// update() or buzz. The steps capture by value, as they run long after these functions have
// returned.
Step at(int ms) { return [=](Rig& r) { r.now = milliseconds(ms); }; }
Step open() { return [](Rig& r) { r.judge.open(); }; }
// The mashing limit of 0.3 s runs from the team's last press, even one passed over: after 1100 and
// 1200 a press at 1450 is still passed over, being 250 ms after the second though 350 after the
// first.
Step key(int slot, int pressedAt) { return [=](Rig& r) { r.key(slot, pressedAt); }; }
Step phone(int slot, int correction) { return [=](Rig& r) { r.phone(slot, correction); }; }
// The hold counts from the earliest press, not from the first to arrive. With 200 ms, a press at
// 1100 and a phone's at 1050 that arrives at 1200, an update at 1249 changes nothing and one at
// 1250 locks slot 2.
Step hold(int ms) { return [=](Rig& r) { r.judge.setHold(milliseconds(ms)); }; }
Step update() { return [](Rig& r) { r.judge.update(); }; }
// Drops the result of pick(); the summary shows whether it took. After a pick the tied teams stay
// in brackets beside the locked one.
Step pick(int slot) { return [=](Rig& r) { r.judge.pick(slot); }; }
Step answered() { return [](Rig& r) { r.judge.answered(); }; }
// Keeps the question and its list but lifts the bars, so a team with a foul can be listed a second
// time.
Step rearm() { return [](Rig& r) { r.judge.rearm(); }; }
// Lifts the bar alone; the 违规 stays in the list.
Step pardon(int slot) { return [=](Rig& r) { r.judge.pardon(slot); }; }

}  // namespace

TEST(BuzzJudge, StatesAndResultsAsATable) {
    const Outcome L = Outcome::Listed, F = Outcome::Foul, P = Outcome::Passed;
    // One outcome is expected for each key or phone step, in the order handled, while the summary
    // is in the judge's own order. Presses at 1240 and 1248 tie, 1240 and 1249 do not. A press
    // that arrives after the lock but was made earlier also ties, whatever the gap: 1200 against
    // 1240 gives 同时 and takes the lock away.
    const struct {
        const char* what;
        std::vector<Step> steps;
        std::string summary;
        std::vector<Outcome> outcomes;
    } cases[] = {
        {"armed", {}, "准备 |", {}},
        {"open", {at(1000), open()}, "抢答中 |", {}},
        {"the first buzz locks at once", {at(1000), open(), at(1250), key(3, 1240)}, "锁定 3 | 3:240:第一", {L}},
        {"a later one is 慢了", {at(1000), open(), at(1250), key(3, 1240), at(1300), key(5, 1290)},
         "锁定 3 | 3:240:第一 5:290:慢了", {L, L}},
        {"within 8 ms: 同时, both marked, none locked", {at(1000), open(), at(1250), key(3, 1240), key(5, 1248)},
         "锁定 [3,5] | 3:240:同时 5:248:同时", {L, L}},
        {"9 ms is 慢了", {at(1000), open(), at(1250), key(3, 1240), key(5, 1249)}, "锁定 3 | 3:240:第一 5:249:慢了",
         {L, L}},
        {"handled out of order, judged by the press", {at(1000), open(), at(1250), key(3, 1240), key(5, 1200)},
         "锁定 [5,3] | 5:200:同时 3:240:同时", {L, L}},
        {"the operator picks one of the 同时", {at(1000), open(), at(1250), key(3, 1240), key(5, 1245), pick(5)},
         "锁定 5 [3,5] | 3:240:同时 5:245:同时", {L, L}},
        {"a pick must be one of them", {at(1000), open(), at(1250), key(3, 1240), key(5, 1245), pick(4)},
         "锁定 [3,5] | 3:240:同时 5:245:同时", {L, L}},
        {"a buzz while armed is 违规, and barred", {at(900), key(2, 900), at(1000), open(), at(1500), key(2, 1500)},
         "抢答中 | 2:-:违规", {F, P}},
        {"pressed before the open, handled after: 违规", {at(1000), open(), at(1001), key(2, 995), key(4, 1001)},
         "锁定 4 | 2:-:违规 4:1:第一", {F, L}},
        {"barred until 重新抢答", {key(2, 9000), at(10'000), rearm(), open(), at(10'500), key(2, 10'400)},
         "锁定 2 | 2:-:违规 2:400:第一", {F, L}},
        {"a foul taken back lifts the bar", {key(2, 9000), pardon(2), at(10'000), open(), at(10'500), key(2, 10'500)},
         "锁定 2 | 2:-:违规 2:500:第一", {F, L}},
        {"mashing within 0.3 s is passed over", {at(1000), open(), at(1100), key(1, 1100), rearm(), open(), key(1, 1350)},
         "抢答中 | 1:100:第一", {L, P}},
        {"not after 0.3 s", {at(1000), open(), at(1100), key(1, 1100), rearm(), open(), at(1400), key(1, 1400)},
         "锁定 1 | 1:100:第一 1:300:第一", {L, L}},
        {"a team counts once per open", {at(1000), open(), at(1100), key(1, 1100), at(1500), key(1, 1500)},
         "锁定 1 | 1:100:第一", {L, P}},
        {"mashing into the next question is no foul",
         {at(1000), open(), at(1100), key(1, 1100), answered(), key(1, 1200), key(1, 1450)}, "准备 |", {L, P, P}},
        {"对 or 错 arms the next question with a list of its own",
         {at(1000), open(), at(1100), key(1, 1100), answered(), at(2000), key(3, 2000)}, "准备 | 3:-:违规", {L, F}},
        {"重新抢答 keeps the question's list", {at(1000), open(), key(1, 1100), rearm(), at(2000), open(), key(2, 2050)},
         "锁定 2 | 1:100:第一 2:50:第一", {L, L}},
        {"no answer while 同时 waits for the pick", {at(1000), open(), key(3, 1240), key(5, 1241), answered()},
         "锁定 [3,5] | 3:240:同时 5:241:同时", {L, L}},
        {"a slot out of range", {at(1000), open(), key(0, 1100), key(11, 1100)}, "抢答中 |", {P, P}},
        {"with a hold the first waits for earlier ones",
         {hold(200), at(1000), open(), at(1100), key(1, 1100), at(1200), phone(2, 150)}, "抢答中 | 2:50:? 1:100:?",
         {L, L}},
        {"and locks when the hold has passed",
         {hold(200), at(1000), open(), at(1100), key(1, 1100), at(1200), phone(2, 150), at(1249), update(), at(1250),
          update()},
         "锁定 2 | 2:50:第一 1:100:慢了", {L, L}},
        {"a buzz after the hold has passed locks at once",
         {hold(200), at(1000), open(), at(1100), key(1, 1100), at(1400), phone(2, 0)}, "锁定 1 | 1:100:第一 2:400:慢了",
         {L, L}},
        {"重新抢答 within a hold judges what waits", {hold(200), at(1000), open(), at(1100), key(1, 1100), rearm()},
         "准备 | 1:100:第一", {L}},
        {"同时 within a hold", {hold(100), at(1000), open(), at(1100), key(1, 1100), at(1150), phone(2, 45), at(1200), update()},
         "锁定 [1,2] | 1:100:同时 2:105:同时", {L, L}},
    };
    for (const auto& c : cases) {
        Rig rig;
        // Each row has its own Rig, so no bar, hold or lock carries over from the row before.
        for (const Step& step : c.steps) step(rig);
        EXPECT_EQ(rig.summary(), c.summary) << c.what;
        EXPECT_EQ(rig.outcomes, c.outcomes) << c.what;
    }
}

TEST(BuzzJudge, EachJudgementOnceForTheRecordAndTheQuestionsCounted) {
    Rig rig;
    // takeJudged() empties what it hands out, so each call shows just the judgements made since
    // the last. A buzz that waits out a hold is not among them, which is why the result can be
    // read without a test.
    const auto taken = [&] {
        std::vector<std::string> out;
        for (const BuzzJudge::Buzz& b : rig.judge.takeJudged())
            out.push_back(QStringLiteral("%1/%2:%3").arg(b.question).arg(b.slot).arg(BuzzJudge::ResultName(*b.result)).toStdString());
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(rig.judge.question(), 1);
    rig.key(4, 9000);
    EXPECT_EQ(taken(), V{"1/4:违规"});
    rig.judge.setHold(milliseconds(100));
    rig.judge.open();
    // Pressed at 10'300 with a hold of 100 ms: due at 10'400, where the clock stands at the update
    // below.
    rig.now += milliseconds(300);
    rig.key(1, 10'300);
    EXPECT_EQ(taken(), V{}) << "the first still waits";
    rig.now += milliseconds(100);
    rig.judge.update();
    EXPECT_EQ(taken(), V{"1/1:第一"});
    EXPECT_EQ(rig.judge.resultOf(1), BuzzJudge::Result::First);
    EXPECT_EQ(rig.judge.resultOf(4), BuzzJudge::Result::Foul);
    EXPECT_EQ(rig.judge.resultOf(2), std::nullopt);
    // 5 ms after the first, so within the tie. The lock is withdrawn and both teams are judged
    // anew, which gives slot 1 a second line in the record.
    rig.key(2, 10'305);
    EXPECT_EQ(taken(), (V{"1/2:同时", "1/1:同时"})) << "a 同时 after the lock: the first judged again";
    EXPECT_FALSE(rig.judge.locked());
    // Refused until one of the tied teams is picked; otherwise the question would close with no
    // team chosen.
    EXPECT_FALSE(rig.judge.answered());
    ASSERT_TRUE(rig.judge.pick(1));
    EXPECT_FALSE(rig.judge.pick(2)) << "picked once";
    ASSERT_TRUE(rig.judge.answered());
    EXPECT_EQ(rig.judge.question(), 2);
    EXPECT_TRUE(rig.judge.buzzes().empty());
    EXPECT_FALSE(rig.judge.barred(4)) << "a foul bars for its question only";
    rig.now += milliseconds(1000);
    rig.key(4, int(rig.now.count()));
    EXPECT_EQ(taken(), V{"2/4:违规"});
    EXPECT_TRUE(rig.judge.barred(4));
    rig.judge.pardon(4);
    EXPECT_FALSE(rig.judge.barred(4)) << "its undo";
    // bar() restores the bar without a new buzz, so undoing and redoing a foul adds no judgement.
    rig.judge.bar(4);
    EXPECT_TRUE(rig.judge.barred(4)) << "its redo";
    rig.judge.rearm();
    EXPECT_EQ(rig.judge.question(), 2) << "重新抢答 keeps the question";
    EXPECT_TRUE(rig.judge.open());
    EXPECT_FALSE(rig.judge.open()) << "only while armed";
}
