#include "core/remoteprotocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <algorithm>
#include <cmath>

#include "core/ansi.h"

namespace core::remote {

namespace {

constexpr double kMaxSeq = 9007199254740991.0;  // the largest integer a page's number holds exactly

std::optional<int64_t> wholeNumber(const QJsonValue& value, double low, double high) {
    if (!value.isDouble()) return std::nullopt;
    const double d = value.toDouble();
    if (!(d >= low && d <= high) || std::floor(d) != d) return std::nullopt;
    return int64_t(d);
}

bool isPageId(const QString& id) {
    if (id.isEmpty() || id.size() > qsizetype(kMaxPageIdBytes)) return false;
    return std::all_of(id.begin(), id.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
    });
}

}  // namespace

std::optional<Command> ReadMessage(std::string_view bytes) {
    if (bytes.size() > kMaxMessageBytes) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(bytes.data(), qsizetype(bytes.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();

    const QJsonValue name = object.value(QLatin1String("cmd"));
    if (!name.isString()) return std::nullopt;
    Command command;
    const std::string nameBytes = name.toString().toStdString();
    for (const CommandRule& rule : kCommands)
        if (rule.name == nameBytes) command.rule = &rule;
    if (!command.rule) return std::nullopt;

    const QJsonValue page = object.value(QLatin1String("page"));
    if (!page.isString() || !isPageId(page.toString())) return std::nullopt;
    command.page = page.toString().toStdString();

    const QJsonValue pageName = object.value(QLatin1String("name"));
    if (!pageName.isUndefined()) {
        const QString text = pageName.toString();
        if (!pageName.isString() || text.size() > kMaxPageNameChars ||
            std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
            return std::nullopt;
        command.name = text.toStdString();
    }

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
    if (fields & kPin) {
        const QJsonValue pin = object.value(QLatin1String("pin"));
        if (!pin.isString() || pin.toString().size() > 64) return std::nullopt;
        command.pin = pin.toString().toStdString();
    }
    return command;
}

bool OriginAllowed(std::string_view origin, std::string_view host) {
    if (origin.substr(0, 7) != "http://" || origin.substr(7) != host) return false;
    const size_t colon = host.rfind(':');
    const std::string_view name = host.substr(0, colon);
    if (colon != std::string_view::npos) {
        const std::string_view port = host.substr(colon + 1);
        if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
    }
    if (name == "localhost") return true;
    int parts = 0;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t dot = name.find('.', start);
        const std::string_view part = name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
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

void PinThrottle::forgetOld(std::chrono::steady_clock::time_point now) {
    for (auto it = records_.begin(); it != records_.end();) {
        Record& r = it->second;
        while (!r.wrong.empty() && now - r.wrong.front() >= kWindow) r.wrong.pop_front();
        if (r.refusedUntil && now >= *r.refusedUntil) r.refusedUntil.reset();
        if (r.wrong.empty() && !r.refusedUntil) it = records_.erase(it);
        else ++it;
    }
}

bool PinThrottle::refused(const std::string& address) { return secondsLeft(address) > 0; }

int PinThrottle::secondsLeft(const std::string& address) {
    const auto now = clock_();
    forgetOld(now);
    const auto it = records_.find(address);
    if (it == records_.end() || !it->second.refusedUntil) return 0;
    const auto left = std::chrono::ceil<std::chrono::seconds>(*it->second.refusedUntil - now);
    return std::max(1, int(left.count()));
}

void PinThrottle::wrongPin(const std::string& address) {
    const auto now = clock_();
    forgetOld(now);
    Record& r = records_[address];
    if (r.refusedUntil) return;
    r.wrong.push_back(now);
    if (int(r.wrong.size()) >= kWrongPins) {
        r.wrong.clear();
        r.refusedUntil = now + kRefusal;
    }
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
    it->second.used = ++uses_;
    if (seq <= it->second.last) return false;
    it->second.last = seq;
    return true;
}

Gate::Gate(std::string pin, Clock clock) : pin_(std::move(pin)), throttle_(std::move(clock)) {}

Verdict Gate::judge(uint64_t connection, const std::string& address, const Command& command) {
    if (throttle_.refused(address)) return Verdict::Refused;
    if (command.kind() == CommandKind::Login) {
        if (!pin_.empty() && command.pin == pin_) {
            loggedIn_.insert(connection);
            return Verdict::LoggedIn;
        }
        loggedIn_.erase(connection);
        throttle_.wrongPin(address);
        return throttle_.refused(address) ? Verdict::Refused : Verdict::WrongPin;
    }
    if (!command.rule->changes) return Verdict::Apply;
    if (!loggedIn_.count(connection)) return Verdict::NotLoggedIn;
    return book_.admit(command.page, command.seq) ? Verdict::Apply : Verdict::Resent;
}

void Gate::disconnected(uint64_t connection) { loggedIn_.erase(connection); }

std::string StateMessage(const std::vector<TeamView>& teams, const QJsonObject& more) {
    QJsonObject message = more;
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
        type("denied");
        message.insert(QLatin1String("seq"), double(command.seq));
        break;
    }
    return QJsonDocument(message).toJson(QJsonDocument::Compact).toStdString();
}

}  // namespace core::remote
