/*
 * Turns a record into journal bytes and back. JournalBytes writes the version line, a name and a
 * score for each slot, then a checksum over all of that. ReadJournal walks the same layout with a
 * Reader, whose position only moves forward and whose first fault stays, so later reads do nothing
 * and the result can be checked once at the end.
 */
#include "core/journal.h"

#include <QCryptographicHash>
#include <charconv>

namespace core {
namespace {

constexpr std::string_view kMagic = "scoreboard-journal ";
constexpr std::string_view kSum = "sha256 ";
constexpr size_t kSumDigits = 64;

std::string sha256Hex(std::string_view bytes) {
    const QByteArray sum =
        QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())), QCryptographicHash::Sha256)
            .toHex();
    return std::string(sum.constData(), size_t(sum.size()));
}

// The length counts bytes and lets the text itself hold blanks or line feeds: tag N, slot 1 and
// text AB give "N1 2 AB" and a line feed.
void putText(std::string& out, char tag, int slot, const std::string& text) {
    out += tag;
    out += std::to_string(slot);
    out += ' ';
    out += std::to_string(text.size());
    out += ' ';
    out += text;
    out += '\n';
}

// Reads the bytes front to back; the first problem wins.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    JournalFault fault = JournalFault::None;
    size_t at = 0;

    bool failed() const { return fault != JournalFault::None; }
    // Fails as torn when the bytes end inside `expected`, with `otherwise` when they differ.
    bool literal(std::string_view expected, JournalFault otherwise) {
        if (failed()) return false;
        const std::string_view rest = bytes_.substr(at);
        // Comparing only the bytes that are there tells a cut from a mismatch: input ending after
        // "score" is Torn, while "scorex" gives `otherwise`.
        const size_t n = std::min(rest.size(), expected.size());
        if (rest.substr(0, n) != expected.substr(0, n)) return fail(otherwise);
        if (n < expected.size()) return fail(JournalFault::Torn);
        at += n;
        return true;
    }
    // Decimal digits without a leading zero (a lone 0 is fine), ended by `end`.
    std::optional<size_t> number(char end, size_t max, JournalFault otherwise) {
        if (failed()) return std::nullopt;
        const size_t begin = at;
        while (at < bytes_.size() && bytes_[at] >= '0' && bytes_[at] <= '9') {
            // Eight digits pass and a ninth fails, so the value cannot overflow before it is
            // compared with max.
            if (at - begin > 7) return fail(otherwise), std::nullopt;
            ++at;
        }
        // Digits that run to the end may have lost some of their number, so this counts as a cut.
        if (at == bytes_.size()) return fail(JournalFault::Torn), std::nullopt;
        const size_t digits = at - begin;
        if (digits == 0 || bytes_[at] != end || (digits > 1 && bytes_[begin] == '0'))
            return fail(otherwise), std::nullopt;
        size_t value = 0;
        std::from_chars(bytes_.data() + begin, bytes_.data() + at, value);
        ++at;
        if (value > max) return fail(otherwise), std::nullopt;
        return value;
    }
    std::optional<std::string> text(size_t length) {
        if (failed()) return std::nullopt;
        // The extra byte is the line feed after the text. The caller's limit on the length keeps
        // this sum from overflowing.
        if (bytes_.size() - at < length + 1) return fail(JournalFault::Torn), std::nullopt;
        std::string value(bytes_.substr(at, length));
        at += length;
        if (bytes_[at] != '\n') return fail(JournalFault::Damaged), std::nullopt;
        ++at;
        return value;
    }
    bool fail(JournalFault f) {
        if (!failed()) fault = f;
        return false;
    }

private:
    std::string_view bytes_;
};

}  // namespace

std::string JournalBytes(const JournalRecord& record) {
    std::string out(kMagic);
    out += std::to_string(kJournalVersion);
    out += '\n';
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        putText(out, 'N', slot, record.names[size_t(slot - 1)]);
        putText(out, 'S', slot, record.scores[size_t(slot - 1)]);
    }
    const std::string sum = sha256Hex(out);
    out += kSum;
    out += sum;
    out += '\n';
    return out;
}

std::optional<JournalRecord> ReadJournal(std::string_view bytes, JournalFault* fault) {
    Reader r(bytes);
    JournalRecord record;
    // Set before the first read, since literal() would report empty input as Torn.
    if (bytes.empty()) r.fail(JournalFault::Empty);
    r.literal(kMagic, JournalFault::Foreign);
    const std::optional<size_t> version = r.number('\n', 1u << 30, JournalFault::Foreign);
    if (version && *version != size_t(kJournalVersion)) r.fail(JournalFault::OtherVersion);
    for (int slot = 1; slot <= kSlotCount && !r.failed(); ++slot)
        for (auto [tag, into] : {std::pair{'N', &record.names}, std::pair{'S', &record.scores}}) {
            r.literal(std::string(1, tag) + std::to_string(slot) + ' ', JournalFault::Damaged);
            const std::optional<size_t> length = r.number(' ', kJournalMaxText, JournalFault::Damaged);
            // Leaves only the inner loop; the fault number() has set ends the outer one.
            if (!length) break;
            if (auto text = r.text(*length)) (*into)[size_t(slot - 1)] = std::move(*text);
        }
    // The checksum covers the bytes up to here, without its own line, just as JournalBytes hashes
    // them.
    const size_t summed = r.at;
    r.literal(kSum, JournalFault::Damaged);
    if (!r.failed()) {
        // 64 digits and a line feed must remain: 64 bytes are Torn, while 66 are Damaged for the
        // one too many.
        if (bytes.size() - r.at < kSumDigits + 1) r.fail(JournalFault::Torn);
        else if (bytes.substr(r.at, kSumDigits) != sha256Hex(bytes.substr(0, summed)) ||
                 bytes.size() != r.at + kSumDigits + 1 || bytes.back() != '\n')
            r.fail(JournalFault::Damaged);
    }
    if (fault) *fault = r.fault;
    if (r.failed()) return std::nullopt;
    return record;
}

QString JournalFilePath() { return ProgramFolder() + "opt/scores.journal"; }
QString JournalFolder() { return ProgramFolder() + "opt"; }

}  // namespace core
