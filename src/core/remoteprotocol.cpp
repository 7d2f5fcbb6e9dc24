/*
 * Turns a page's raw bytes into a checked Command, judges it and words the answer. The bytes pass
 * a depth scan, the JSON parser and the checks that the command's rule asks for. Gate then weighs
 * a login by the throttle and the connection's challenge, and a change by the connection's login
 * and the page's sequence number. A connection must be registered through opened before a login on
 * it can succeed. The throttle and the rate shed old times as they are called, by the clock handed
 * to them, so they need no timer.
 */
#include "core/remoteprotocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

#include "core/ansi.h"

namespace core::remote {

namespace {

constexpr double kMaxSeq = 9007199254740991.0;  // the largest integer a page's number holds exactly

std::optional<int64_t> wholeNumber(const QJsonValue& value, double low, double high) {
    if (!value.isDouble()) return std::nullopt;
    const double d = value.toDouble();
    // The range is tested before the cast, which is undefined for a double outside int64_t. 2.0
    // passes as 2, while 2.5 fails the floor test.
    if (!(d >= low && d <= high) || std::floor(d) != d) return std::nullopt;
    return int64_t(d);
}

bool isPageId(const QString& id) {
    // size() counts UTF-16 units, which equal bytes for the ASCII characters let through below.
    if (id.isEmpty() || id.size() > qsizetype(kMaxPageIdBytes)) return false;
    return std::all_of(id.begin(), id.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
    });
}

bool isLowerHex(std::string_view text, size_t size) {
    return text.size() == size &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Compares in a time that does not tell how much of a proof was right.
bool sameBytes(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

bool IsFlatMessage(std::string_view bytes) {
    if (bytes.size() > kMaxMessageBytes) return false;
    int depth = 0;
    bool inString = false, escaped = false;
    for (const char c : bytes) {
        if (inString) {
            // In "a\"{" the backslash keeps the second quote from ending the string, so the brace
            // stays text and is not counted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // An array inside the object brings the depth to 2 and ends the scan. Whether brackets
            // pair up is left to the parser.
            if (++depth > 1) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

std::optional<Command> ReadMessage(std::string_view bytes) {
    if (!IsFlatMessage(bytes)) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(bytes.data(), qsizetype(bytes.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();

    const QJsonValue name = object.value(QLatin1String("cmd"));
    if (!name.isString()) return std::nullopt;
    Command command;
    const std::string nameBytes = name.toString().toStdString();
    // The pointer goes into the constant table, so it stays valid in every copy of the command.
    for (const CommandRule& rule : kCommands)
        if (rule.name == nameBytes) command.rule = &rule;
    if (!command.rule) return std::nullopt;

    const QJsonValue page = object.value(QLatin1String("page"));
    if (!page.isString() || !isPageId(page.toString())) return std::nullopt;
    command.page = page.toString().toStdString();

    const QJsonValue pageName = object.value(QLatin1String("name"));
    // A missing name leaves the command's name empty, but a null or a number is refused. The
    // length is in UTF-16 units, so a character outside the basic plane counts as two of the 32.
    if (!pageName.isUndefined()) {
        const QString text = pageName.toString();
        if (!pageName.isString() || text.size() > kMaxPageNameChars ||
            std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
            return std::nullopt;
        command.name = text.toStdString();
    }

    // Only the fields of the rule are read: a slot sent with an undo is neither checked nor
    // stored, and command.slot stays 0.
    const unsigned fields = command.rule->fields;
    if (fields & kSeq) {
        const auto seq = wholeNumber(object.value(QLatin1String("seq")), 1, kMaxSeq);
        if (!seq) return std::nullopt;
        command.seq = *seq;
    }
    if (fields & kSlot) {
        const auto slot = wholeNumber(object.value(QLatin1String("slot")), 1, 10);
        if (!slot) return std::nullopt;
        command.slot = int(*slot);
    }
    if (fields & kDirection) {
        const QJsonValue dir = object.value(QLatin1String("dir"));
        if (dir == QJsonValue(QStringLiteral("+"))) command.direction = PressDirection::Add;
        else if (dir == QJsonValue(QStringLiteral("-"))) command.direction = PressDirection::Subtract;
        else return std::nullopt;
    }
    if (fields & kProof) {
        const QJsonValue proof = object.value(QLatin1String("proof"));
        if (!proof.isString()) return std::nullopt;
        command.proof = proof.toString().toStdString();
        // Uppercase digits are refused because LoginProof writes lowercase and the two are
        // compared byte for byte.
        if (!isLowerHex(command.proof, 64)) return std::nullopt;
    }
    return command;
}

std::string NewChallenge() {
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex().toStdString();
}

std::string LoginProof(std::string_view pin, std::string_view challenge) {
    // The message comes first and the key second; swapped, the digest would differ from the
    // documented one.
    return QMessageAuthenticationCode::hash(QByteArray(challenge.data(), qsizetype(challenge.size())),
                                            QByteArray(pin.data(), qsizetype(pin.size())), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

std::string ChallengeMessage(std::string_view challenge) {
    return QJsonDocument(QJsonObject{{QStringLiteral("type"), QStringLiteral("challenge")},
                                     {QStringLiteral("nonce"), QString::fromLatin1(challenge.data(), qsizetype(challenge.size()))}})
        .toJson(QJsonDocument::Compact)
        .toStdString();
}

bool OriginAllowed(std::string_view origin, std::string_view host) {
    // The first test also stops an origin shorter than seven characters, for which substr(7) would
    // throw. The rest must equal the host exactly, port included.
    if (origin.substr(0, 7) != "http://" || origin.substr(7) != host) return false;
    const size_t colon = host.rfind(':');
    // Without a colon this is npos and the name is the whole host.
    const std::string_view name = host.substr(0, colon);
    if (colon != std::string_view::npos) {
        const std::string_view port = host.substr(colon + 1);
        if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
    }
    if (name == "localhost") return true;
    int parts = 0;
    size_t start = 0;
    // With < in place of <=, four numbers and a trailing dot would pass; this way the empty fifth
    // part is seen and refused.
    while (start <= name.size()) {
        const size_t dot = name.find('.', start);
        const std::string_view part = name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // The length and digit tests come before stoi, which would throw on an empty or
        // non-numeric part.
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            std::stoi(std::string(part)) > 255)
            return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts == 4;
}

PinThrottle::PinThrottle(Clock clock) : clock_(std::move(clock)) {}

void PinThrottle::forgetOld(TimePoint now) {
    for (auto it = records_.begin(); it != records_.end();) {
        Record& r = it->second;
        // Times are appended in order, so the old ones are at the front. One exactly 60 s old is
        // already out of the window.
        for (auto* times : {&r.wrong, &r.all})
            while (!times->empty() && now - times->front() >= kWindow) times->pop_front();
        if (r.refusedUntil && now >= *r.refusedUntil) r.refusedUntil.reset();
        // Every time in wrong is also in all, so an empty all means that nothing is left to count.
        if (r.all.empty() && !r.refusedUntil) it = records_.erase(it);
        else ++it;
    }
    while (!wrongOfAll_.empty() && now - wrongOfAll_.front() >= kWindow) wrongOfAll_.pop_front();
    for (auto it = waiting_.begin(); it != waiting_.end();)
        it = now - it->second.last >= kWaiting ? waiting_.erase(it) : std::next(it);
}

int PinThrottle::wrongOf(const std::string& address) const {
    const auto it = records_.find(address);
    // Counts all rather than wrong, because wrong is emptied when a refusal starts. The caller has
    // already shed the old times.
    return it == records_.end() ? 0 : int(it->second.all.size());
}

int PinThrottle::secondsLeft(const std::string& address) {
    const auto now = clock_();
    forgetOld(now);
    const auto it = records_.find(address);
    if (it == records_.end() || !it->second.refusedUntil) return 0;
    // Rounded up, so that 0.2 s left reads as 1 and not as 0, which means the login is taken now.
    const auto left = std::chrono::ceil<std::chrono::seconds>(*it->second.refusedUntil - now);
    return std::max(1, int(left.count()));
}

int PinThrottle::loginWait(const std::string& address) {
    if (const int left = secondsLeft(address)) return left;
    const auto now = clock_();
    if (int(wrongOfAll_.size()) >= kWrongPinsOfAll && lastTaken_) {
        const bool spaced = now - *lastTaken_ >= kLoginSpacing;
        const auto found = waiting_.find(address);
        // Pairs compare by wrong PINs first, then by tries: (0, 3) goes before (4, 0) but after
        // (0, 1). Equal pairs do not hold each other back.
        const std::pair mine{wrongOf(address), found == waiting_.end() ? 0 : found->second.tries};
        const bool first = std::none_of(waiting_.begin(), waiting_.end(), [&](const auto& w) {
            return w.first != address && std::pair{wrongOf(w.first), w.second.tries} < mine;
        });
        if (!spaced || !first) {
            Waiting& w = waiting_[address];
            w.last = now;
            ++w.tries;
            const auto left = std::chrono::ceil<std::chrono::seconds>(*lastTaken_ + kLoginSpacing - now);
            // When the second has passed but another address goes first, the difference is zero or
            // less, and the answer is still 1.
            return std::max(1, int(left.count()));
        }
    }
    waiting_.erase(address);
    // Stamped for every login taken, even below the limit of 20, so the spacing has a starting
    // point once the limit is reached.
    lastTaken_ = now;
    return 0;
}

void PinThrottle::wrongPin(const std::string& address) {
    const auto now = clock_();
    forgetOld(now);
    wrongOfAll_.push_back(now);
    Record& r = records_[address];
    r.all.push_back(now);
    // PINs given during a refusal count in the two lists above but neither lengthen it nor count
    // toward the next.
    if (r.refusedUntil) return;
    r.wrong.push_back(now);
    if (int(r.wrong.size()) >= kWrongPins) {
        // A fifth wrong PIN at second 10 refuses until second 40, after which the count toward the
        // next refusal starts from zero.
        r.wrong.clear();
        r.refusedUntil = now + kRefusal;
    }
}

int PinThrottle::wrongPinsOfLastMinute() {
    forgetOld(clock_());
    return int(wrongOfAll_.size());
}

bool CommandRate::admit() {
    const auto now = clock_();
    while (!recent_.empty() && now - recent_.front() >= std::chrono::seconds(1)) recent_.pop_front();
    // Refused commands are not recorded, so a page sending too fast still gets 20 through per
    // second.
    if (recent_.size() >= kPerSecond) return false;
    recent_.push_back(now);
    return true;
}

bool SequenceBook::admit(const std::string& page, int64_t seq) {
    auto it = pages_.find(page);
    if (it == pages_.end()) {
        if (pages_.size() >= kPages) {
            auto oldest = std::min_element(pages_.begin(), pages_.end(),
                                           [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
            pages_.erase(oldest);
        }
        it = pages_.emplace(page, Entry{}).first;
    }
    // Resends refresh this too, so a page that is only resending does not become the least recent.
    it->second.used = ++uses_;
    // After 7, both 5 and 7 are resends and 9 is new; gaps are allowed, but an 8 arriving after 9
    // counts as a resend.
    if (seq <= it->second.last) return false;
    it->second.last = seq;
    return true;
}

Gate::Gate(std::string pin, Clock clock) : pin_(std::move(pin)), throttle_(std::move(clock)) {}

void Gate::opened(uint64_t connection, std::string challenge) { challenges_[connection] = std::move(challenge); }

Verdict Gate::judge(uint64_t connection, const std::string& address, const Command& command) {
    if (command.kind() == CommandKind::Login) {
        // A login that has to wait is turned away before its proof is looked at, so it does not
        // count as a wrong PIN.
        if ((refusedSeconds_ = throttle_.loginWait(address))) return Verdict::Refused;
        const auto challenge = challenges_.find(connection);
        // With an empty PIN or no challenge for the connection, no proof matches and the attempt
        // counts as wrong.
        if (!pin_.empty() && challenge != challenges_.end() &&
            sameBytes(command.proof, LoginProof(pin_, challenge->second))) {
            loggedIn_.insert(connection);
            return Verdict::LoggedIn;
        }
        // A failed login also ends an earlier successful one on the same connection.
        loggedIn_.erase(connection);
        throttle_.wrongPin(address);
        // The wrong PIN that starts a refusal is answered with Refused and its seconds rather than
        // WrongPin.
        if ((refusedSeconds_ = throttle_.secondsLeft(address))) return Verdict::Refused;
        return Verdict::WrongPin;
    }
    if (!command.rule->changes) return Verdict::Apply;
    if (!loggedIn_.count(connection)) return Verdict::NotLoggedIn;
    // The book is asked only after the login check, so a denied command does not use up its number
    // and can be sent again after logging in.
    return book_.admit(command.page, command.seq) ? Verdict::Apply : Verdict::Resent;
}

// The sequence numbers and wrong PINs stay: they belong to the page and the address, and must
// outlast a reconnect.
void Gate::disconnected(uint64_t connection) {
    loggedIn_.erase(connection);
    challenges_.erase(connection);
}

std::string StateMessage(const std::vector<TeamView>& teams, const QJsonObject& more) {
    QJsonObject message = more;
    // Inserted after `more` is copied, so "type" and "teams" replace entries of the same name in
    // it.
    message.insert(QLatin1String("type"), QStringLiteral("state"));
    QJsonArray rows;
    for (const TeamView& team : teams)
        rows.append(QJsonObject{{QStringLiteral("slot"), team.slot},
                                {QStringLiteral("name"), fromAnsi(team.name)},
                                {QStringLiteral("score"), fromAnsi(team.score)}});
    message.insert(QLatin1String("teams"), rows);
    return QJsonDocument(message).toJson(QJsonDocument::Compact).toStdString();
}

std::string VerdictMessage(Verdict verdict, const Command& command, int refusedSeconds) {
    QJsonObject message;
    auto type = [&](const char* t) { message.insert(QLatin1String("type"), QLatin1String(t)); };
    switch (verdict) {
    // A resend gets the same ack as the first time, which serves a page whose first ack was lost.
    case Verdict::Apply:
    case Verdict::Resent:
        type("ack");
        message.insert(QLatin1String("cmd"), QString::fromUtf8(command.rule->name.data(), qsizetype(command.rule->name.size())));
        if (command.rule->fields & kSeq) message.insert(QLatin1String("seq"), double(command.seq));
        break;
    case Verdict::LoggedIn:
    case Verdict::WrongPin:
        type("login");
        message.insert(QLatin1String("ok"), verdict == Verdict::LoggedIn);
        break;
    case Verdict::Refused:
        type("refused");
        message.insert(QLatin1String("seconds"), refusedSeconds);
        break;
    case Verdict::NotLoggedIn:
    case Verdict::Limited:
        type(verdict == Verdict::Limited ? "limited" : "denied");
        // A login carries no sequence number, so a limited one is answered with 0.
        message.insert(QLatin1String("seq"), double(command.seq));
        break;
    }
    return QJsonDocument(message).toJson(QJsonDocument::Compact).toStdString();
}

}  // namespace core::remote
