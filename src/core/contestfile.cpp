/*
 * Turns the text of a contest settings file into rounds and buzzer keys. ParseContestSettings
 * first gathers the raw values of each round section in a map keyed by round number, and only then
 * has readRound convert them, so a round may be spread over several sections. A round with a bad
 * value is left out as a whole, while its bad keys go to the settings' list, from which the
 * messages are made. LoadContestSettings hands in empty bytes when it cannot read the file, so the
 * fallback round and keys come from the same parser.
 */
#include "core/contestfile.h"

#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <map>

#include "core/ansi.h"
#include "core/durable.h"
#include "core/readfile.h"
#include "core/settings.h"

namespace core {
namespace {

constexpr qint64 kMaxFileBytes = 1024 * 1024;
const QString kRoundPrefix = QStringLiteral("环节");
const QString kBuzzSection = QStringLiteral("抢答");

// A whole decimal number, blanks around and a sign allowed, that fits 32 bits.
std::optional<int32_t> wholeNumber(const QString& text) {
    const std::string s = text.trimmed().toStdString();
    std::string_view digits = s;
    // std::from_chars takes a minus but no plus, so a plus is taken off here; without the check
    // that follows, "+-5" would then pass as -5.
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
        if (digits.starts_with('-')) return std::nullopt;
    }
    int32_t value = 0;
    const auto [rest, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character that is no digit, so "10x" is caught by `rest` and
    // "2147483648" by `error`.
    if (digits.empty() || error != std::errc() || rest != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// The points a value takes, whatever its sign; the lowest value's size does not fit and is
// held at the highest.
int32_t taken(int32_t value) {
    // The result is never positive: 10 and -10 both give -10. Negating the lowest value would
    // overflow, and holding it one higher also lets a caller negate the result, as the stakes do.
    if (value == std::numeric_limits<int32_t>::min()) return -std::numeric_limits<int32_t>::max();
    return value > 0 ? -value : value;
}

// The section's round number, or 0 for a section that is no round.
int roundNumber(const QString& section) {
    if (!section.startsWith(kRoundPrefix)) return 0;
    const QString digits = section.mid(kRoundPrefix.size());
    // toInt alone would also take a sign or blanks, so only the digits 0 to 9 pass. Leading zeros
    // do no harm: "环节01" is round 1. A number too large for an int gives 0, as no round does.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return 0;
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok ? n : 0;
}

// UTF-8; a file saved in the code page of a Chinese Windows (as Notepad may) is read in it.
QString fileText(std::string_view bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    // The error flag is set by the conversion into `text` above, so it can only be asked
    // afterwards. Bytes that are valid in neither encoding keep the UTF-8 reading, with its
    // replacement characters.
    if (utf8.hasError() && isValidAnsi(bytes)) return fromAnsi(bytes);
    return text;
}

using Values = std::map<QString, QString>;

struct ReadRound {
    std::optional<Round> round;
    std::vector<QString> unreadable;  // keys
};

// Reading goes on after a bad value, so that every bad key of the round is reported at once;
// `round` stays empty if there was one.
ReadRound readRound(int number, const Values& values) {
    ReadRound read;
    Round round;
    const auto value = [&](const char* key) -> const QString* {
        const auto it = values.find(QString::fromUtf8(key));
        return it == values.end() ? nullptr : &it->second;
    };
    // Leaves `out` as it was when the key is absent or its value is bad, so the defaults of Round
    // hold.
    const auto number32 = [&](const char* key, int32_t& out) {
        const QString* text = value(key);
        if (!text) return;
        if (const std::optional<int32_t> n = wholeNumber(*text)) out = *n;
        else read.unreadable.push_back(QString::fromUtf8(key));
    };
    const QString* name = value("名称");
    round.name = name && !name->trimmed().isEmpty() ? name->trimmed() : kRoundPrefix + QString::number(number);
    number32("答对", round.right);
    number32("答错", round.wrong);
    round.wrong = taken(round.wrong);
    int32_t seconds = 0;
    number32("限时", seconds);
    round.seconds = std::max(seconds, 0);
    if (const QString* buzzer = value("抢答")) {
        const QString b = buzzer->trimmed();
        if (b == u"1" || b == u"0") round.buzzer = b == u"1";
        else read.unreadable.push_back(QStringLiteral("抢答"));
    }
    number32("违规", round.foul);
    round.foul = taken(round.foul);
    if (const QString* stakes = value("分值")) {
        // All three separators become "," before the split. An empty part is no number, so
        // "10,,20" and an empty value are both unreadable.
        for (const QString& part : QString(*stakes).replace(u'，', u',').replace(u'、', u',').split(u',')) {
            const std::optional<int32_t> stake = wholeNumber(part);
            if (!stake) {
                read.unreadable.push_back(QStringLiteral("分值"));
                round.stakes.clear();
                break;
            }
            // Stakes are kept as positive sizes: -20 becomes -20 in taken() and 20 here.
            round.stakes.push_back(-taken(*stake));
        }
    }
    if (read.unreadable.empty()) read.round = std::move(round);
    return read;
}

}  // namespace

BuzzKeys ParseBuzzKeys(const QString& value) {
    BuzzKeys keys;
    const QStringList parts = QString(value).replace(u'，', u',').split(u',');
    // The position in the list is the slot, so a part that is skipped leaves its own slot empty
    // and does not move the later ones: "A,,D" gives keys to slots 1 and 3. Parts beyond the last
    // slot are ignored.
    for (qsizetype i = 0; i < parts.size() && i < kSlotCount; ++i) {
        const QString part = parts[i].trimmed();
        if (part.size() != 1 || part[0].unicode() <= 0x20 || part[0].unicode() >= 0x7F) continue;
        // A printable ASCII sign's Qt::Key is its code, a letter's that of the capital.
        const auto key = Qt::Key(part[0].toUpper().unicode());
        // Compared after the change to capitals, so in "a,A" the second slot gets no key. Empty
        // slots never equal a key.
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys[size_t(i)] = key;
    }
    return keys;
}

ContestSettings ParseContestSettings(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::map<int, Values> rounds;  // by number, so in order
    std::optional<QString> buzzKeys;
    int section = 0;          // the round being read, or 0
    bool inBuzz = false;
    const QStringList lines = fileText(bytes).split(u'\n');
    for (const QString& raw : lines) {
        // Trimming also takes off the CR of lines ended by CR LF.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.front() == u';' || line.front() == u'#') continue;
        if (line.front() == u'[') {
            const qsizetype close = line.indexOf(u']');
            // A "[" without its "]" gives an empty name, which is no section, so the lines below
            // it are passed over until the next header.
            const QString name = close < 0 ? QString() : line.mid(1, close - 1).trimmed();
            section = roundNumber(name);
            inBuzz = name == kBuzzSection;
            // Makes the entry even if no key follows, so that a bare header still gives a round
            // with the default values.
            if (section > 0) rounds[section];
            continue;
        }
        // The first "=" divides the line, so a value may itself hold "=".
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (section > 0) rounds[section][key] = value;
        else if (inBuzz && key == u"按键") buzzKeys = value;
    }

    ContestSettings settings;
    for (const auto& [number, values] : rounds) {
        ReadRound read = readRound(number, values);
        if (read.round) settings.rounds.push_back(std::move(*read.round));
        // Two rounds with a bad 答对 name that key once, at the place of the first.
        for (const QString& key : read.unreadable)
            if (std::find(settings.unreadableKeys.begin(), settings.unreadableKeys.end(), key) == settings.unreadableKeys.end())
                settings.unreadableKeys.push_back(key);
    }
    if (settings.rounds.empty()) settings.rounds.push_back(FreeRound());
    // The default stands in only for an absent key. A 按键 line with an empty value counts as given
    // and leaves every slot without a key.
    settings.buzzKeys = ParseBuzzKeys(buzzKeys.value_or(QString::fromLatin1(kDefaultBuzzKeys)));
    return settings;
}

QString ContestFilePath() { return ProgramFolder() + "opt/contest.ini"; }

ContestSettings LoadContestSettings(const QString& path) {
    if (!IsRegularFile(path)) return ParseContestSettings({});
    const FileBytes file = ReadWholeFile(path, kMaxFileBytes);
    if (!file.ok()) return ParseContestSettings({});
    // The view points into `file.bytes`, which lives until the parser has returned; the settings
    // hold copies.
    return ParseContestSettings(std::string_view(file.bytes.constData(), size_t(file.bytes.size())));
}

QString ContestFileMessage(const QString& key) {
    return QStringLiteral("opt/contest.ini 中“%1”的值无法读取。").arg(key);
}

std::vector<QString> ContestFileMessages(const ContestSettings& settings) {
    std::vector<QString> messages;
    for (const QString& key : settings.unreadableKeys) messages.push_back(ContestFileMessage(key));
    return messages;
}

}  // namespace core
