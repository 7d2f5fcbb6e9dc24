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

struct FakeClock {
    std::chrono::steady_clock::time_point now{};
    Clock clock() {
        return [this] { return now; };
    }
};

Command read(const std::string& text) {
    auto command = ReadMessage(text);
    EXPECT_TRUE(command) << text;
    return command ? *command : Command{};
}

}  // namespace

TEST(RemoteMessage, ReadsEachCommandOfTheTable) {
    const Command press = read(R"({"cmd":"press","page":"p-1","seq":7,"slot":10,"dir":"-"})");
    EXPECT_EQ(press.kind(), CommandKind::Press);
    EXPECT_EQ(press.page, "p-1");
    EXPECT_EQ(press.seq, 7);
    EXPECT_EQ(press.slot, 10);
    EXPECT_EQ(press.direction, PressDirection::Subtract);
    EXPECT_EQ(read(R"({"cmd":"press","page":"a","seq":1,"slot":1,"dir":"+"})").direction, PressDirection::Add);
    EXPECT_EQ(read(R"({"cmd":"undo","page":"a","seq":9007199254740991})").seq, 9007199254740991);
    const Command login = read(R"({"cmd":"login","page":"a","pin":"0042","extra":[1]})");
    EXPECT_EQ(login.kind(), CommandKind::Login);
    EXPECT_EQ(login.pin, "0042");
    // The page's name, with any command; none is no name.
    EXPECT_EQ(read(R"({"cmd":"press","page":"a","seq":1,"slot":1,"dir":"+","name":"评委2"})").name, "评委2");
    EXPECT_EQ(read(R"({"cmd":"undo","page":"a","seq":1,"name":"评委评委评委评委评委评委评委评委评委评委评委评委评委评委评委评委"})").name.size(), 96u);
    EXPECT_EQ(read(R"({"cmd":"undo","page":"a","seq":1})").name, "");
}

TEST(RemoteMessage, RefusesBadMessages) {
    const std::string longPage(kMaxPageIdBytes + 1, 'a');
    const std::string padded = R"({"cmd":"undo","page":"a","seq":1,"pad":")" + std::string(kMaxMessageBytes, 'x') + "\"}";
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
        {"pin a number", R"({"cmd":"login","page":"a","pin":1234})"},
        {"no pin", R"({"cmd":"login","page":"a"})"},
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
    text += std::string(kMaxMessageBytes - text.size() - 2, 'x') + "\"}";
    ASSERT_EQ(text.size(), kMaxMessageBytes);
    EXPECT_TRUE(ReadMessage(text));
}

TEST(RemoteGate, AResentCommandIsAppliedOnce) {
    FakeClock time;
    Gate gate("1234", time.clock());
    const Command login = read(R"({"cmd":"login","page":"p","pin":"1234"})");
    const Command first = read(R"({"cmd":"press","page":"p","seq":1,"slot":1,"dir":"+"})");
    const Command second = read(R"({"cmd":"press","page":"p","seq":2,"slot":1,"dir":"+"})");
    ASSERT_EQ(gate.judge(1, "10.0.0.2", login), Verdict::LoggedIn);
    EXPECT_EQ(gate.judge(1, "10.0.0.2", first), Verdict::Apply);
    // The connection drops before the acknowledgement; the page resends both on a new one.
    gate.disconnected(1);
    EXPECT_EQ(gate.judge(2, "10.0.0.2", first), Verdict::NotLoggedIn);
    ASSERT_EQ(gate.judge(2, "10.0.0.2", login), Verdict::LoggedIn);
    EXPECT_EQ(gate.judge(2, "10.0.0.2", first), Verdict::Resent);
    EXPECT_EQ(gate.judge(2, "10.0.0.2", second), Verdict::Apply);
    EXPECT_EQ(gate.judge(2, "10.0.0.2", second), Verdict::Resent);
    EXPECT_EQ(gate.judge(2, "10.0.0.2", first), Verdict::Resent);  // stale
    // Another page's numbers are its own.
    EXPECT_EQ(gate.judge(2, "10.0.0.2", read(R"({"cmd":"undo","page":"q","seq":1})")), Verdict::Apply);
}

TEST(RemoteGate, ChangesNeedTheLoginOfTheirConnection) {
    FakeClock time;
    Gate gate("1234", time.clock());
    const Command press = read(R"({"cmd":"press","page":"p","seq":1,"slot":1,"dir":"+"})");
    EXPECT_EQ(gate.judge(1, "a", press), Verdict::NotLoggedIn);
    ASSERT_EQ(gate.judge(2, "a", read(R"({"cmd":"login","page":"q","pin":"1234"})")), Verdict::LoggedIn);
    EXPECT_EQ(gate.judge(1, "a", press), Verdict::NotLoggedIn);  // another connection's login
    EXPECT_EQ(gate.judge(2, "a", read(R"({"cmd":"login","page":"q","pin":"9999"})")), Verdict::WrongPin);
    EXPECT_EQ(gate.judge(2, "a", press), Verdict::NotLoggedIn);  // a wrong PIN logs out
    Gate noPin("", time.clock());
    EXPECT_EQ(noPin.judge(1, "a", read(R"({"cmd":"login","page":"q","pin":""})")), Verdict::WrongPin);
}

TEST(PinThrottle, FiveWrongPinsWithinAMinuteRefuseTheAddressFor30Seconds) {
    FakeClock time;
    Gate gate("1234", time.clock());
    const Command wrong = read(R"({"cmd":"login","page":"p","pin":"0000"})");
    const Command right = read(R"({"cmd":"login","page":"p","pin":"1234"})");
    const Command press = read(R"({"cmd":"press","page":"p","seq":1,"slot":1,"dir":"+"})");
    ASSERT_EQ(gate.judge(1, "h", right), Verdict::LoggedIn);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(gate.judge(2, "h", wrong), Verdict::WrongPin) << i;
        time.now += 14s;
    }
    EXPECT_EQ(gate.judge(2, "h", wrong), Verdict::Refused);  // the fifth, 56 s after the first
    // Refused whatever it sends, on every connection of the address; others go on.
    EXPECT_EQ(gate.judge(2, "h", right), Verdict::Refused);
    EXPECT_EQ(gate.judge(1, "h", press), Verdict::Refused);
    EXPECT_EQ(gate.judge(3, "other", right), Verdict::LoggedIn);
    EXPECT_EQ(gate.secondsRefused("h"), 30);
    time.now += 29s;
    EXPECT_EQ(gate.judge(2, "h", right), Verdict::Refused);
    EXPECT_EQ(gate.secondsRefused("h"), 1);
    time.now += 1s;
    EXPECT_EQ(gate.secondsRefused("h"), 0);
    EXPECT_EQ(gate.judge(1, "h", press), Verdict::Apply);  // its login still holds
    EXPECT_EQ(gate.judge(2, "h", right), Verdict::LoggedIn);
}

TEST(PinThrottle, WrongPinsOlderThanAMinuteDoNotCount) {
    FakeClock time;
    PinThrottle throttle(time.clock());
    for (int i = 0; i < 4; ++i) throttle.wrongPin("h");
    time.now += 60s;
    throttle.wrongPin("h");
    EXPECT_FALSE(throttle.refused("h"));
    for (int i = 0; i < 3; ++i) throttle.wrongPin("h");
    EXPECT_FALSE(throttle.refused("h"));
    throttle.wrongPin("h");
    EXPECT_TRUE(throttle.refused("h"));
}

TEST(RemoteMessage, StateCarriesNamesAndScoresAsUtf8) {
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
    const RemoteSettings written{9001, "87654321", true};
    const RemoteSettings back = ParseRemoteSettings(FormatRemoteSettings(written));
    EXPECT_EQ(back.port, 9001);
    EXPECT_EQ(back.pin, "87654321");
    EXPECT_TRUE(back.start);
}

TEST(RemoteSettingsFile, ARandomPinIsFourDigits) {
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(IsRemotePin(RandomRemotePin()));
    EXPECT_EQ(RandomRemotePin().size(), 4u);
}

TEST(RemoteOrigin, OnlyThePageItselfOpensTheLiveChannel) {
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
