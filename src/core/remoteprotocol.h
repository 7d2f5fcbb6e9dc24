#pragma once
// The phone page's messages: what a page may send (one table of commands, read strictly)
// and the rules that decide what a command does: the PIN with its throttle, one login per
// connection, and each page's sequence numbers, so that a command resent after a
// reconnect is applied once.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/scoring.h"

namespace core::remote {

// A message or request longer than this closes its connection.
inline constexpr size_t kMaxMessageBytes = 4096;
inline constexpr size_t kMaxPageIdBytes = 64;
inline constexpr int kMaxPageNameChars = 32;

enum class CommandKind { Login, Press, Undo, CountdownStartOrPause, CountdownReset, ToggleRanking };

// What a command carries besides "cmd" and "page".
enum Field : unsigned { kSeq = 1, kSlot = 2, kDirection = 4, kPin = 8 };

struct CommandRule {
    std::string_view name;  // the message's "cmd"
    CommandKind kind;
    unsigned fields;
    bool changes;  // needs the login and a sequence number
};

inline constexpr CommandRule kCommands[] = {
    {"login", CommandKind::Login, kPin, false},
    {"press", CommandKind::Press, kSeq | kSlot | kDirection, true},
    {"undo", CommandKind::Undo, kSeq, true},
    {"timer-start", CommandKind::CountdownStartOrPause, kSeq, true},
    {"timer-reset", CommandKind::CountdownReset, kSeq, true},
    {"ranking", CommandKind::ToggleRanking, kSeq, true},
};

struct Command {
    const CommandRule* rule = nullptr;
    std::string page;
    int64_t seq = 0;
    int slot = 0;
    PressDirection direction = PressDirection::None;
    std::string pin;
    std::string name;  // the page's name, chosen on the page ("name" of any command; may be empty)

    CommandKind kind() const { return rule->kind; }
};

// One message of a page: a JSON object {"cmd": ..., "page": ..., and the command's fields}.
// Nothing when it is too long, not JSON, of wrong types, an unknown command, a slot outside
// 1 to 10, a direction other than "+" or "-", a sequence number below 1, or a "name" that is
// not a text of at most 32 characters without control characters.
std::optional<Command> ReadMessage(std::string_view bytes);

// Whether a live channel's request comes from the page itself: its Origin is http:// and its
// Host, and that host is an IPv4 address or localhost (a name that only points at us is not).
bool OriginAllowed(std::string_view origin, std::string_view host);

using Clock = std::function<std::chrono::steady_clock::time_point()>;

// Wrong PINs from one address: the fifth within a minute refuses it for 30 s, whatever it
// sends.
class PinThrottle {
public:
    static constexpr int kWrongPins = 5;
    static constexpr std::chrono::seconds kWindow{60};
    static constexpr std::chrono::seconds kRefusal{30};

    explicit PinThrottle(Clock clock);
    bool refused(const std::string& address);
    void wrongPin(const std::string& address);
    // Seconds of refusal left for the address, 0 when it is not refused.
    int secondsLeft(const std::string& address);

private:
    struct Record {
        std::deque<std::chrono::steady_clock::time_point> wrong;
        std::optional<std::chrono::steady_clock::time_point> refusedUntil;
    };
    void forgetOld(std::chrono::steady_clock::time_point now);

    Clock clock_;
    std::map<std::string, Record> records_;
};

// Each page's last applied sequence number: a command at or below it is a resend.
class SequenceBook {
public:
    static constexpr size_t kPages = 1024;  // the pages remembered, the least recent forgotten

    // Whether the command is new (and now recorded) rather than a resend.
    bool admit(const std::string& page, int64_t seq);

private:
    struct Entry {
        int64_t last = 0;
        uint64_t used = 0;
    };
    std::map<std::string, Entry> pages_;
    uint64_t uses_ = 0;
};

enum class Verdict {
    Apply,      // do the command, acknowledge it
    Resent,     // already applied: acknowledge it only
    LoggedIn,   // the right PIN
    WrongPin,
    Refused,    // the address is refused for now
    NotLoggedIn // a change without the PIN on this connection
};

// The rules for the commands of every connection, applied in the order they arrive.
class Gate {
public:
    Gate(std::string pin, Clock clock);
    Verdict judge(uint64_t connection, const std::string& address, const Command& command);
    void disconnected(uint64_t connection);
    int secondsRefused(const std::string& address) { return throttle_.secondsLeft(address); }

private:
    std::string pin_;
    PinThrottle throttle_;
    SequenceBook book_;
    std::set<uint64_t> loggedIn_;
};

}  // namespace core::remote

#include <QJsonObject>
#include <vector>

namespace core::remote {

// A shown team as the page shows it; name and score are cp936 texts as on the board.
struct TeamView {
    int slot;
    std::string name;
    std::string score;
};

// {"type":"state","teams":[{"slot":1,"name":...,"score":...},...]} with the parts in `more`
// beside "teams"; UTF-8 JSON.
std::string StateMessage(const std::vector<TeamView>& teams, const QJsonObject& more = {});
// The answer to one command: {"type":"ack","seq":N}, {"type":"login","ok":true|false},
// {"type":"refused","seconds":N} or {"type":"denied","seq":N}.
std::string VerdictMessage(Verdict verdict, const Command& command, int refusedSeconds);

}  // namespace core::remote
