/*
 * Checks the rules by which a phone page may change scores: reading its messages, its login, the
 * limits on how often it may try, and the answers it gets. A message goes through ReadMessage into
 * a Command, which Gate judges for a connection and an address. A connection must be opened with a
 * challenge before a login on it can succeed, and changes need that login. Time comes from a clock
 * the tests move by hand, so limits of seconds and minutes are tested without waiting. The
 * settings file and the origin check stand apart from this path.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <string>

#include "core/remoteprotocol.h"
#include "core/remotesettings.h"

using namespace core;
using namespace core::remote;
using namespace std::chrono_literals;

namespace {

// The clock function reads now through a pointer to this object, so moving now is seen at once by
// whatever holds the function. The object must stay in place and outlive its users.
struct FakeClock {
    std::chrono::steady_clock::time_point now{};
    Clock clock() {
        return [this] { return now; };
    }
};

Command read(const std::string& text) {
    auto command = ReadMessage(text);
    EXPECT_TRUE(command) << text;
    // A message that cannot be read is recorded as a failure, and an empty Command lets the test
    // go on rather than reading an empty optional.
    return command ? *command : Command{};
}

// A login that proves the PIN against the challenge.
Command login(const std::string& pin, const std::string& challenge, const std::string& page = "p") {
    // The page and the proof are pasted in unescaped, so a page name given here must not contain a
    // quote or a backslash.
    return read(R"({"cmd":"login","page":")" + page + R"(","proof":")" + LoginProof(pin, challenge) + "\"}");
}

// A gate whose connections 1 to 9 are open, each with its own challenge.
struct OpenGate {
    // Declared before gate, which holds a clock that points into it.
    FakeClock time;
    Gate gate{"1234", time.clock()};
    // Indexed by connection number, so element 0 stays empty.
    std::string challenge[10];
    OpenGate() {
        // Stores the challenge and hands the same one to the gate, so logIn can later compute a
        // matching proof.
        for (uint64_t c = 1; c < 10; ++c) gate.opened(c, challenge[c] = NewChallenge());
    }
    // Answers with the challenge of the very connection it logs in on. A failure therefore comes
    // from the PIN or from the throttle, not from a mixed-up challenge.
    Verdict logIn(uint64_t connection, const std::string& address, const std::string& pin = "1234") {
        return gate.judge(connection, address, login(pin, challenge[connection]));
    }
};

}  // namespace

TEST(RemoteMessage, ReadsEachCommandOfTheTable) {
    const Command press = read(R"({"cmd":"press","page":"p-1","seq":7,"slot":10,"dir":"-"})");
    EXPECT_EQ(press.kind(), CommandKind::Press);
    EXPECT_EQ(press.page, "p-1");
    EXPECT_EQ(press.seq, 7);
    EXPECT_EQ(press.slot, 10);
    EXPECT_EQ(press.direction, PressDirection::Subtract);
    EXPECT_EQ(read(R"({"cmd":"press","page":"a","seq":1,"slot":1,"dir":"+"})").direction, PressDirection::Add);
    // This is 2^53 - 1. Up to there a double, the usual form of a JSON number, holds each integer
    // exactly.
    EXPECT_EQ(read(R"({"cmd":"undo","page":"a","seq":9007199254740991})").seq, 9007199254740991);
    const std::string proof(64, 'a');
    // Hides the helper function of the same name for the rest of the test. The unknown key "extra"
    // is passed over, not refused.
    const Command login = read(R"({"cmd":"login","page":"a","proof":")" + proof + R"(","extra":1})");
    EXPECT_EQ(login.kind(), CommandKind::Login);
    EXPECT_EQ(login.proof, proof);
    // The page's name, with any command; none is no name.
    EXPECT_EQ(read(R"({"cmd":"press","page":"a","seq":1,"slot":1,"dir":"+","name":"评委2"})").name, "评委2");
    // 32 characters of three UTF-8 bytes each make 96 bytes. The limit counts characters, as a
    // name of 33 is refused below.
    EXPECT_EQ(read(R"({"cmd":"undo","page":"a","seq":1,"name":"评委评委评委评委评委评委评委评委评委评委评委评委评委评委评委评委"})").name.size(), 96u);
    EXPECT_EQ(read(R"({"cmd":"undo","page":"a","seq":1})").name, "");
}

TEST(RemoteMessage, RefusesBadMessages) {
    const std::string longPage(kMaxPageIdBytes + 1, 'a');
    // The padding alone fills the limit, so the text around it takes the message over. It would
    // otherwise be valid, which leaves its length as the reason for refusal.
    const std::string padded = R"({"cmd":"undo","page":"a","seq":1,"pad":")" + std::string(kMaxMessageBytes, 'x') + "\"}";
    // Most cases spoil a valid message in one respect, so that each rule is tested alone.
    // 9007199254740993 is 2^53 + 1, which a double rounds to 2^53, still past the last number
    // allowed. The backslash sequences stand in raw strings: JSON decodes them, so the name really
    // contains a line break or a tab.
    const struct { const char* what; std::string text; } cases[] = {
        {"too long", padded},
        {"empty", ""},
        {"not JSON", "press 1 +"},
        {"cut short", R"({"cmd":"undo","page":"a","seq":1)"},
        {"an array", R"([{"cmd":"undo","page":"a","seq":1}])"},
        {"a string", R"("undo")"},
        {"unknown command", R"({"cmd":"reset","page":"a","seq":1})"},
        {"no command", R"({"page":"a","seq":1})"},
        {"command a number", R"({"cmd":1,"page":"a","seq":1})"},
        {"no page", R"({"cmd":"undo","seq":1})"},
        {"page a number", R"({"cmd":"undo","page":5,"seq":1})"},
        {"empty page", R"({"cmd":"undo","page":"","seq":1})"},
        {"page too long", R"({"cmd":"undo","page":")" + longPage + R"(","seq":1})"},
        {"page with a quote", R"({"cmd":"undo","page":"a\"b","seq":1})"},
        {"no seq", R"({"cmd":"undo","page":"a"})"},
        {"seq a string", R"({"cmd":"undo","page":"a","seq":"1"})"},
        {"seq zero", R"({"cmd":"undo","page":"a","seq":0})"},
        {"seq negative", R"({"cmd":"undo","page":"a","seq":-3})"},
        {"seq a fraction", R"({"cmd":"undo","page":"a","seq":1.5})"},
        {"seq past 2^53", R"({"cmd":"undo","page":"a","seq":9007199254740993})"},
        {"slot 0", R"({"cmd":"press","page":"a","seq":1,"slot":0,"dir":"+"})"},
        {"slot 11", R"({"cmd":"press","page":"a","seq":1,"slot":11,"dir":"+"})"},
        {"slot a string", R"({"cmd":"press","page":"a","seq":1,"slot":"3","dir":"+"})"},
        {"slot a fraction", R"({"cmd":"press","page":"a","seq":1,"slot":2.5,"dir":"+"})"},
        {"no slot", R"({"cmd":"press","page":"a","seq":1,"dir":"+"})"},
        {"no direction", R"({"cmd":"press","page":"a","seq":1,"slot":1})"},
        {"direction a word", R"({"cmd":"press","page":"a","seq":1,"slot":1,"dir":"up"})"},
        {"direction a number", R"({"cmd":"press","page":"a","seq":1,"slot":1,"dir":1})"},
        {"a PIN instead of the proof", R"({"cmd":"login","page":"a","pin":"1234"})"},
        {"no proof", R"({"cmd":"login","page":"a"})"},
        {"proof a number", R"({"cmd":"login","page":"a","proof":1234})"},
        {"proof too short", R"({"cmd":"login","page":"a","proof":")" + std::string(63, 'a') + "\"}"},
        {"proof too long", R"({"cmd":"login","page":"a","proof":")" + std::string(65, 'a') + "\"}"},
        {"proof in capitals", R"({"cmd":"login","page":"a","proof":")" + std::string(64, 'A') + "\"}"},
        {"proof not hex", R"({"cmd":"login","page":"a","proof":")" + std::string(64, 'g') + "\"}"},
        {"a nested object", R"({"cmd":"undo","page":"a","seq":1,"x":{}})"},
        {"a nested array", R"({"cmd":"undo","page":"a","seq":1,"x":[1]})"},
        {"name a number", R"({"cmd":"undo","page":"a","seq":1,"name":1})"},
        {"name null", R"({"cmd":"undo","page":"a","seq":1,"name":null})"},
        {"name of 33 characters", R"({"cmd":"undo","page":"a","seq":1,"name":"评委评委评委评委评委评委评委评委评委评委评委评委评委评委评委评委1"})"},
        {"name with a line break", R"({"cmd":"undo","page":"a","seq":1,"name":"评委1\n,手机"})"},
        {"name with a tab", R"({"cmd":"undo","page":"a","seq":1,"name":"a\tb"})"},
    };
    for (const auto& c : cases) EXPECT_FALSE(ReadMessage(c.text)) << c.what;
}

TEST(RemoteMessage, AMessageOfExactlyTheLimitIsRead) {
    std::string text = R"({"cmd":"undo","page":"a","seq":1,"pad":")";
    // The 2 leaves room for the closing quote and brace.
    text += std::string(kMaxMessageBytes - text.size() - 2, 'x') + "\"}";
    ASSERT_EQ(text.size(), kMaxMessageBytes);
    EXPECT_TRUE(ReadMessage(text));
}

TEST(RemoteMessage, NestingIsRefusedBeforeAnyParserSeesIt) {
    const struct { const char* what; std::string text; bool flat; } cases[] = {
        {"a flat object", R"({"cmd":"undo","page":"a","seq":1})", true},
        {"brackets inside a string", R"({"cmd":"undo","page":"[{[{","seq":1})", true},
        {"an escaped quote, then brackets", R"({"page":"a\"[[{{","seq":1})", true},
        {"an escaped backslash ends the string", R"({"page":"a\\",[1]})", false},
        {"an array in the object", R"({"a":[1]})", false},
        {"an object in the object", R"({"a":{"b":1}})", false},
        {"an array in an array", "[[]]", false},
        {"1000 brackets", std::string(500, '[') + std::string(500, ']'), false},
        {"10000 braces", std::string(10000, '{'), false},
        {"one past the limit", std::string(kMaxMessageBytes + 1, ' '), false},
        {"the limit", std::string(kMaxMessageBytes, ' '), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsFlatMessage(c.text), c.flat) << c.what;
        // Only one direction holds: what is not flat must be refused, but a flat text may still be
        // refused for other reasons, as one made only of blanks is no JSON object.
        if (!c.flat) {
            EXPECT_FALSE(ReadMessage(c.text)) << c.what;
        }
    }
}

TEST(RemoteLogin, TheProofIsTheHmacOfTheChallengeKeyedByThePin) {
    // RFC 4231's second case: key "Jefe".
    EXPECT_EQ(LoginProof("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    const std::string challenge = NewChallenge();
    // 64 hexadecimal digits carry 32 bytes.
    EXPECT_EQ(challenge.size(), 64u);
    EXPECT_EQ(challenge.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(NewChallenge(), challenge);
    // QJsonObject keeps its keys sorted, so the text compared here has a fixed order.
    EXPECT_EQ(ChallengeMessage(challenge), R"({"nonce":")" + challenge + R"(","type":"challenge"})");
}

TEST(RemoteLogin, AProofHoldsOnlyForItsOwnChannelsChallenge) {
    OpenGate g;
    // One proof, made for connection 1, is used throughout, so the verdict changes only with the
    // connection and the challenge it has at that moment.
    const Command captured = login("1234", g.challenge[1]);
    ASSERT_EQ(g.gate.judge(1, "a", captured), Verdict::LoggedIn);
    EXPECT_EQ(g.gate.judge(2, "b", captured), Verdict::WrongPin) << "replayed on another channel";
    EXPECT_EQ(g.gate.judge(1, "a", captured), Verdict::LoggedIn) << "a second login on its channel";
    g.gate.disconnected(1);
    // Opening the same number again replaces its challenge, so the old proof no longer fits.
    g.gate.opened(1, NewChallenge());
    EXPECT_EQ(g.gate.judge(1, "a", captured), Verdict::WrongPin) << "the channel's id again, a new challenge";
    EXPECT_EQ(g.gate.judge(7, "c", login("1234", g.challenge[3])), Verdict::WrongPin);
    EXPECT_EQ(g.gate.judge(9, "c", read(R"({"cmd":"login","page":"p","proof":")" + std::string(64, '0') + "\"}")), Verdict::WrongPin);
    EXPECT_EQ(g.gate.judge(20, "c", login("1234", "")), Verdict::WrongPin) << "a channel never opened";
    // The fourth wrong PIN from address "c". One more within the minute would have the address
    // refused, and the correct login below would fail.
    EXPECT_EQ(g.logIn(8, "c", "12345"), Verdict::WrongPin);
    EXPECT_EQ(g.logIn(8, "c"), Verdict::LoggedIn);
}

// The last number applied is kept by page, not by connection. That lets a page resend after a lost
// connection without scoring twice.
TEST(RemoteGate, AResentCommandIsAppliedOnce) {
    OpenGate g;
    Gate& gate = g.gate;
    const Command first = read(R"({"cmd":"press","page":"p","seq":1,"slot":1,"dir":"+"})");
    const Command second = read(R"({"cmd":"press","page":"p","seq":2,"slot":1,"dir":"+"})");
    ASSERT_EQ(g.logIn(1, "10.0.0.2"), Verdict::LoggedIn);
    EXPECT_EQ(gate.judge(1, "10.0.0.2", first), Verdict::Apply);
    // The connection drops before the acknowledgement; the page resends both on a new one.
    gate.disconnected(1);
    // The login is asked for before the number is looked at: without it even a resent command gets
    // no other answer.
    EXPECT_EQ(gate.judge(2, "10.0.0.2", first), Verdict::NotLoggedIn);
    ASSERT_EQ(g.logIn(2, "10.0.0.2"), Verdict::LoggedIn);
    EXPECT_EQ(gate.judge(2, "10.0.0.2", first), Verdict::Resent);
    EXPECT_EQ(gate.judge(2, "10.0.0.2", second), Verdict::Apply);
    EXPECT_EQ(gate.judge(2, "10.0.0.2", second), Verdict::Resent);
    // Number 1 comes after number 2 was applied, so a command counts as resent when its number is
    // not above the last one, not merely when it equals it.
    EXPECT_EQ(gate.judge(2, "10.0.0.2", first), Verdict::Resent);  // stale
    // Another page's numbers are its own.
    EXPECT_EQ(gate.judge(2, "10.0.0.2", read(R"({"cmd":"undo","page":"q","seq":1})")), Verdict::Apply);
}

TEST(RemoteGate, ChangesNeedTheLoginOfTheirConnection) {
    OpenGate g;
    Gate& gate = g.gate;
    const Command press = read(R"({"cmd":"press","page":"p","seq":1,"slot":1,"dir":"+"})");
    EXPECT_EQ(gate.judge(1, "a", press), Verdict::NotLoggedIn);
    ASSERT_EQ(g.logIn(2, "a"), Verdict::LoggedIn);
    EXPECT_TRUE(gate.loggedIn(2));
    EXPECT_EQ(gate.judge(1, "a", press), Verdict::NotLoggedIn);  // another connection's login
    // A failed login also ends the earlier good one on that connection, so the press that follows
    // is denied.
    EXPECT_EQ(g.logIn(2, "a", "9999"), Verdict::WrongPin);
    EXPECT_FALSE(gate.loggedIn(2));
    EXPECT_EQ(gate.judge(2, "a", press), Verdict::NotLoggedIn);  // a wrong PIN logs out
    Gate noPin("", g.time.clock());
    noPin.opened(1, g.challenge[1]);
    EXPECT_EQ(noPin.judge(1, "a", login("", g.challenge[1])), Verdict::WrongPin);
}

TEST(PinThrottle, FiveWrongPinsWithinAMinuteRefuseTheAddresssLoginsFor30Seconds) {
    OpenGate g;
    Gate& gate = g.gate;
    const Command press = read(R"({"cmd":"press","page":"p","seq":1,"slot":1,"dir":"+"})");
    ASSERT_EQ(g.logIn(1, "h"), Verdict::LoggedIn);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g.logIn(2, "h", "0000"), Verdict::WrongPin) << i;
        // The wrong PINs fall at 0, 14, 28 and 42 seconds, and the clock then stands at 56, so all
        // five lie within one minute.
        g.time.now += 14s;
    }
    // The fifth wrong PIN is itself answered with Refused, and the 30 seconds run from it.
    EXPECT_EQ(g.logIn(2, "h", "0000"), Verdict::Refused);  // the fifth, 56 s after the first
    EXPECT_EQ(gate.secondsRefused(), 30);
    // Its logins are refused on every connection of the address, even the right PIN; the
    // commands of a connection that logged in go on, and other addresses log in.
    EXPECT_EQ(g.logIn(2, "h"), Verdict::Refused);
    // The throttle holds back logins only, so a judge already at work is not stopped by someone
    // else's wrong PINs from the same address.
    EXPECT_EQ(gate.judge(1, "h", press), Verdict::Apply);
    EXPECT_EQ(g.logIn(3, "other"), Verdict::LoggedIn);
    g.time.now += 29s;
    EXPECT_EQ(g.logIn(2, "h"), Verdict::Refused);
    EXPECT_EQ(gate.secondsRefused(), 1);
    g.time.now += 1s;
    // 30 seconds after the fifth the address may log in again, although three of its wrong PINs
    // are still younger than a minute.
    EXPECT_EQ(g.logIn(2, "h"), Verdict::LoggedIn);
}

TEST(PinThrottle, TwentyWrongPinsFromAllAddressesSpaceEveryLoginToOneASecond) {
    OpenGate g;
    // 20 addresses, one wrong PIN each: no address is refused, but all together are.
    for (int i = 0; i < 19; ++i) EXPECT_EQ(g.logIn(2, "10.0.0." + std::to_string(i), "0"), Verdict::WrongPin) << i;
    // Not spaced before the twentieth.
    EXPECT_EQ(g.logIn(3, "10.0.1.1", "1"), Verdict::WrongPin);
    // The twentieth wrong PIN was still judged at once; spacing applies to the logins after it.
    EXPECT_EQ(g.gate.wrongPinsOfLastMinute(), 20);
    g.time.now += 1s;
    // Times are added up from step to step. The first login is taken, the ones 10 and 510 ms later
    // wait, and the one at 1000 ms is taken. The waiting time is rounded up: 990 ms and 490 ms
    // left both give 1 second.
    const struct { std::chrono::milliseconds after; const char* address; const char* pin; Verdict verdict; int seconds; } steps[] = {
        {0ms, "10.0.2.1", "0", Verdict::WrongPin, 0},       // the second's login, taken
        {10ms, "10.0.2.2", "0", Verdict::Refused, 1},       // another within the second waits
        {500ms, "10.0.2.1", "0", Verdict::Refused, 1},
        {490ms, "10.0.2.3", "0", Verdict::WrongPin, 0},     // a second after the last taken
        {1000ms, "judge", "1234", Verdict::LoggedIn, 0},
        {0ms, "judge", "1234", Verdict::Refused, 1},        // spaced, the right PIN too
    };
    for (const auto& step : steps) {
        // The clock moves before the login, so after is the pause since the step above.
        g.time.now += step.after;
        EXPECT_EQ(g.logIn(4, step.address, step.pin), step.verdict) << step.address;
        if (step.verdict == Verdict::Refused) {
            EXPECT_EQ(g.gate.secondsRefused(), step.seconds) << step.address;
        }
    }
    // A minute after the wrong PINs, logins are taken at once again.
    g.time.now += 60s;
    EXPECT_EQ(g.gate.wrongPinsOfLastMinute(), 0);
    EXPECT_EQ(g.logIn(5, "x"), Verdict::LoggedIn);
    EXPECT_EQ(g.logIn(6, "y"), Verdict::LoggedIn);
}

TEST(PinThrottle, WhileLoginsAreSpacedAJudgeGoesBeforeTheGuessers) {
    OpenGate g;
    // Twenty wrong PINs switch the spacing on, and each of these addresses now has one against it.
    for (int i = 0; i < 20; ++i) g.logIn(2, "10.0.0." + std::to_string(i), "0");
    // The guessers, wrong PINs behind them, try many times a second; a judge without any
    // waits once, and the next second is the judge's even though guessers ask first.
    g.time.now += 1s;
    EXPECT_EQ(g.logIn(2, "10.0.0.0", "0"), Verdict::WrongPin);
    g.time.now += 100ms;
    // The refusal is not wasted: asking puts this address in line for the next free second.
    EXPECT_EQ(g.logIn(9, "judge"), Verdict::Refused);
    for (int i = 0; i < 9; ++i) {
        g.time.now += 100ms;
        // The last round falls exactly one second after the login taken above. The spacing alone
        // would let it through; it is refused because the turn is the judge's.
        EXPECT_EQ(g.logIn(2, "10.0.0.1", "0"), Verdict::Refused) << i;
    }
    g.time.now += 100ms;
    EXPECT_EQ(g.logIn(3, "10.0.0.2", "0"), Verdict::Refused) << "the judge's turn";
    EXPECT_EQ(g.logIn(9, "judge"), Verdict::LoggedIn);
    // Guessers from fresh addresses, without wrong PINs, asking many times a second: a judge
    // who asks once a second goes first.
    g.time.now += 1s;
    EXPECT_EQ(g.logIn(3, "10.0.2.0", "0"), Verdict::WrongPin);
    for (int i = 0; i < 9; ++i) {
        g.time.now += 100ms;
        // Three addresses ask in each of nine rounds, while the judge asks once, in the middle.
        // With no wrong PINs on either side, the number of tries decides.
        for (int a = 1; a < 4; ++a) EXPECT_EQ(g.logIn(3, "10.0.2." + std::to_string(a), "0"), Verdict::Refused);
        if (i == 4) {
            EXPECT_EQ(g.logIn(6, "judge3"), Verdict::Refused);
        }
    }
    g.time.now += 100ms;
    EXPECT_EQ(g.logIn(3, "10.0.2.1", "0"), Verdict::Refused) << "asked more often than the judge";
    EXPECT_EQ(g.logIn(6, "judge3"), Verdict::LoggedIn);
    // A turn is kept a few seconds only.
    g.time.now += 100ms;
    EXPECT_EQ(g.logIn(7, "judge2"), Verdict::Refused);
    // The judge put in line just before does not come back. After four seconds the turn has
    // lapsed, so even an address with a wrong PIN behind it is taken and logins are not blocked by
    // someone who left.
    g.time.now += 4s;
    EXPECT_EQ(g.logIn(2, "10.0.0.3", "0"), Verdict::WrongPin);
}

TEST(CommandRate, TwentyCommandsWithinAnySecond) {
    FakeClock time;
    CommandRate rate(time.clock());
    // The commands are admitted at 0, 10 and so on up to 190 ms, and the clock then stands at 200.
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(rate.admit()) << i;
        time.now += 10ms;
    }
    EXPECT_FALSE(rate.admit());
    time.now += 799ms;
    EXPECT_FALSE(rate.admit()) << "the first is 999 ms old";
    time.now += 1ms;
    // At 1000 ms the first command leaves the window and frees one place. The two refused tries
    // took none, or this one would be refused too.
    EXPECT_TRUE(rate.admit());
    // The next oldest command, from 10 ms, is only 990 ms old.
    EXPECT_FALSE(rate.admit());
    time.now += 10s;
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(rate.admit()) << i;
}

TEST(PinThrottle, WrongPinsOlderThanAMinuteDoNotCount) {
    FakeClock time;
    PinThrottle throttle(time.clock());
    for (int i = 0; i < 4; ++i) throttle.wrongPin("h");
    // At exactly 60 seconds the first four no longer count, so the one that follows is the first
    // of a new five.
    time.now += 60s;
    throttle.wrongPin("h");
    EXPECT_FALSE(throttle.refused("h"));
    for (int i = 0; i < 3; ++i) throttle.wrongPin("h");
    EXPECT_FALSE(throttle.refused("h"));
    // The fifth within the minute, after four that were not enough.
    throttle.wrongPin("h");
    EXPECT_TRUE(throttle.refused("h"));
}

TEST(RemoteMessage, AnswersOfEachVerdict) {
    const Command press = read(R"({"cmd":"press","page":"p","seq":3,"slot":1,"dir":"+"})");
    EXPECT_EQ(VerdictMessage(Verdict::Limited, press, 0), R"({"seq":3,"type":"limited"})");
    EXPECT_EQ(VerdictMessage(Verdict::NotLoggedIn, press, 0), R"({"seq":3,"type":"denied"})");
    // Refused tells the seconds to wait and leaves out the command's number, which the other two
    // answers send back.
    EXPECT_EQ(VerdictMessage(Verdict::Refused, press, 4), R"({"seconds":4,"type":"refused"})");
}

TEST(RemoteMessage, StateCarriesNamesAndScoresAsUtf8) {
    // The name goes in as cp936 bytes, the form the scores keep it in, and has to come out as the
    // Unicode text below. The extra members are merged into the top level of the message, beside
    // the teams.
    const std::string message = StateMessage({{2, "\xB6\xD3\xD2\xBB", "-5"}}, QJsonObject{{"extra", 1}});
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(message)).object();
    EXPECT_EQ(object.value("type").toString(), "state");
    EXPECT_EQ(object.value("extra").toInt(), 1);
    const QJsonObject team = object.value("teams")[0].toObject();
    EXPECT_EQ(team.value("slot").toInt(), 2);
    EXPECT_EQ(team.value("name").toString(), QStringLiteral("队一"));
    EXPECT_EQ(team.value("score").toString(), "-5");
}

TEST(RemoteSettingsFile, ReadsItsKeysAndPassesOverTheRest) {
    // A value that does not fit leaves that key at its default, port 8765, no PIN and no start,
    // without spoiling the others. Ports 0 and 65536 lie outside the range, and PINs of 2 or 9
    // digits or with a letter are dropped. Keys count only below the remote section; its name and
    // the keys are matched without regard to case or blanks, and a byte order mark is skipped.
    const struct { const char* text; int port; const char* pin; bool start; } cases[] = {
        {"", 8765, "", false},
        {"\xEF\xBB\xBF[remote]\r\nport=9000\r\npin=123456\r\nstart=1\r\n", 9000, "123456", true},
        {"[other]\nport=1\n[ Remote ]\n PORT = 8000 \npin=12\nstart=yes\n", 8000, "", false},
        {"[remote]\nport=0\npin=123456789\n", 8765, "", false},
        {"[remote]\nport=65536\npin=12a4\n", 8765, "", false},
        {"[remote]\nport=65535\npin=0000\nstart=0\n", 65535, "0000", false},
        {"port=9000\n", 8765, "", false},
    };
    for (const auto& c : cases) {
        const RemoteSettings s = ParseRemoteSettings(c.text);
        EXPECT_EQ(s.port, c.port) << c.text;
        EXPECT_EQ(s.pin, c.pin) << c.text;
        EXPECT_EQ(s.start, c.start) << c.text;
    }
    // All three values differ from the defaults, so a key lost in writing or reading shows.
    const RemoteSettings written{9001, "87654321", true};
    const RemoteSettings back = ParseRemoteSettings(FormatRemoteSettings(written));
    EXPECT_EQ(back.port, 9001);
    EXPECT_EQ(back.pin, "87654321");
    EXPECT_TRUE(back.start);
}

TEST(RemoteSettingsFile, ARandomPinIsSixDigits) {
    for (int i = 0; i < 50; ++i) {
        const std::string pin = RandomRemotePin();
        EXPECT_TRUE(IsRemotePin(pin)) << pin;
        // Checked on its own because a PIN may also have four or eight digits, as the settings
        // test shows. A number printed without its leading zeros would come out too short.
        EXPECT_EQ(pin.size(), 6u) << pin;
    }
}

TEST(RemoteOrigin, OnlyThePageItselfOpensTheLiveChannel) {
    // Agreement of origin and host is needed but not enough: "evil.example" agrees in both columns
    // and is still refused, as the host must be localhost or an IPv4 address. That address needs
    // four parts, none above 255, and the port may be left out but must be digits.
    const struct { const char* origin; const char* host; bool allowed; } cases[] = {
        {"http://192.168.1.20:8765", "192.168.1.20:8765", true},
        {"http://127.0.0.1:8770", "127.0.0.1:8770", true},
        {"http://localhost:8765", "localhost:8765", true},
        {"http://evil.example:8765", "evil.example:8765", false},  // a name pointed at us
        {"http://192.168.1.20:8765", "192.168.1.21:8765", false},
        {"https://192.168.1.20:8765", "192.168.1.20:8765", false},
        {"null", "192.168.1.20:8765", false},
        {"", "192.168.1.20:8765", false},
        {"http://192.168.1.256:8765", "192.168.1.256:8765", false},
        {"http://1.2.3:8765", "1.2.3:8765", false},
        {"http://1.2.3.4:87a5", "1.2.3.4:87a5", false},
        {"http://1.2.3.4", "1.2.3.4", true},
    };
    for (const auto& c : cases) EXPECT_EQ(OriginAllowed(c.origin, c.host), c.allowed) << c.origin << " " << c.host;
}
