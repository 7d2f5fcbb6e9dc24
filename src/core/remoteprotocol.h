#pragma once
// The phone page's messages: what a page may send (one table of commands, read strictly)
// and the rules that decide what a command does: the login against each channel's challenge
// with its throttles, one login per connection, each channel's rate of commands, and each
// page's sequence numbers, so that a command resent after a reconnect is applied once.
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
enum Field : unsigned { kSeq = 1, kSlot = 2, kDirection = 4, kProof = 8 };

struct CommandRule {
    std::string_view name;  // the message's "cmd"
    CommandKind kind;
    unsigned fields;
    bool changes;  // needs the login and a sequence number
};

inline constexpr CommandRule kCommands[] = {
    {"login", CommandKind::Login, kProof, false},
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
    std::string proof;  // LoginProof of the PIN and the channel's challenge
    std::string name;   // the page's name, chosen on the page ("name" of any command; may be empty)

    CommandKind kind() const { return rule->kind; }
};

// Whether the bytes are at most kMaxMessageBytes and nest no deeper than one object or array
// (strings taken as strings). A byte scan, run before any parser sees a message.
bool IsFlatMessage(std::string_view bytes);

// One message of a page: a flat JSON object {"cmd": ..., "page": ..., and the command's fields}.
// Nothing when it is too long, nested, not JSON, of wrong types, an unknown command, a slot
// outside 1 to 10, a direction other than "+" or "-", a sequence number below 1, a proof
// other than 64 lowercase hexadecimal digits, or a "name" that is not a text of at most 32
// characters without control characters.
std::optional<Command> ReadMessage(std::string_view bytes);

// A channel's challenge: 32 bytes of the system's random source as 64 lowercase hex digits.
std::string NewChallenge();
// HMAC-SHA-256 of the challenge's hex digits keyed by the PIN's digits, in lowercase hex.
std::string LoginProof(std::string_view pin, std::string_view challenge);
// {"type":"challenge","nonce":...}, the first message of every channel.
std::string ChallengeMessage(std::string_view challenge);

// Whether a live channel's request comes from the page itself: its Origin is http:// and its
// Host, and that host is an IPv4 address or localhost (a name that only points at us is not).
bool OriginAllowed(std::string_view origin, std::string_view host);

using Clock = std::function<std::chrono::steady_clock::time_point()>;

// Wrong PINs, from one address and from all together. The fifth wrong PIN of an address
// within a minute refuses its logins for 30 s. Once all addresses together have given 20
// within a minute, logins are taken one a second; of those waiting, an address with fewer
// wrong PINs of the last minute goes first, then one that asked fewer times while it waited,
// so that a judge gets in within a few seconds of guessers, however many and however fast.
class PinThrottle {
public:
    static constexpr int kWrongPins = 5;
    static constexpr int kWrongPinsOfAll = 20;
    static constexpr std::chrono::seconds kWindow{60};
    static constexpr std::chrono::seconds kRefusal{30};
    static constexpr std::chrono::seconds kLoginSpacing{1};
    static constexpr std::chrono::seconds kWaiting{3};  // how long a refused login stays waiting

    explicit PinThrottle(Clock clock);
    // Seconds before a login of the address is taken; 0 when it is taken now.
    int loginWait(const std::string& address);
    bool refused(const std::string& address) { return secondsLeft(address) > 0; }
    void wrongPin(const std::string& address);
    // Seconds of the address's refusal left, 0 when it is not refused.
    int secondsLeft(const std::string& address);
    // Wrong PINs of the last minute from all addresses.
    int wrongPinsOfLastMinute();

private:
    using TimePoint = std::chrono::steady_clock::time_point;
    struct Record {
        std::deque<TimePoint> wrong;  // toward the next refusal
        std::deque<TimePoint> all;    // of the last minute, refusals or not
        std::optional<TimePoint> refusedUntil;
    };
    void forgetOld(TimePoint now);
    int wrongOf(const std::string& address) const;

    Clock clock_;
    std::map<std::string, Record> records_;
    std::deque<TimePoint> wrongOfAll_;
    std::optional<TimePoint> lastTaken_;
    struct Waiting {
        TimePoint last;    // its last try; it waits no more kWaiting after it
        int tries = 0;     // refused for the spacing while it waited
    };
    std::map<std::string, Waiting> waiting_;
};

// One channel's commands: at most kPerSecond within any second; more are refused.
class CommandRate {
public:
    static constexpr size_t kPerSecond = 20;
    explicit CommandRate(Clock clock) : clock_(std::move(clock)) {}
    bool admit();

private:
    Clock clock_;
    std::deque<std::chrono::steady_clock::time_point> recent_;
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
    Refused,    // the login waits: the address is refused or logins are spaced
    NotLoggedIn,// a change without the PIN on this connection
    Limited     // over the channel's rate of commands
};

// The rules for the commands of every connection, applied in the order they arrive.
// A refused address is refused logins only: its connections that logged in go on.
class Gate {
public:
    Gate(std::string pin, Clock clock);
    // A channel opened with this challenge; a login on it proves the PIN against it alone.
    void opened(uint64_t connection, std::string challenge);
    Verdict judge(uint64_t connection, const std::string& address, const Command& command);
    void disconnected(uint64_t connection);
    bool loggedIn(uint64_t connection) const { return loggedIn_.count(connection) > 0; }
    // The seconds the last Refused verdict asked to wait.
    int secondsRefused() const { return refusedSeconds_; }
    int wrongPinsOfLastMinute() { return throttle_.wrongPinsOfLastMinute(); }

private:
    std::string pin_;
    PinThrottle throttle_;
    SequenceBook book_;
    std::set<uint64_t> loggedIn_;
    std::map<uint64_t, std::string> challenges_;
    int refusedSeconds_ = 0;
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
// {"type":"refused","seconds":N}, {"type":"denied","seq":N} or {"type":"limited","seq":N}.
std::string VerdictMessage(Verdict verdict, const Command& command, int refusedSeconds);

}  // namespace core::remote
