#include "core/inifile.h"

#include <algorithm>
#include <cstring>

#include "core/oneline.h"

namespace core {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Letter case counts only for single-byte characters: the trail byte of a double-byte
// cp936 character may look like an ASCII letter.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto c = static_cast<unsigned char>(a[i]);
        if (c >= 0x81 && c <= 0xFE && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            ++i;
        } else if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// One line of a text: its content without the line break, and where the next line starts.
struct Line {
    size_t begin;
    size_t end;
    size_t next;
    bool hasBreak() const { return next > end; }
};

// The lines of a text in turn: CR LF, a lone LF and a lone CR each end a line, and a last line
// without a break counts. The next LF is remembered, so that a text of lone CRs is not
// searched to its end for one at every line.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text), lf_(find('\n', 0, text.size())) {}
    bool done() const { return pos_ >= text_.size(); }
    size_t position() const { return pos_; }
    void skipTo(size_t lineStart) { pos_ = lineStart; }
    Line next() {
        const size_t begin = pos_;
        if (lf_ != std::string_view::npos && lf_ < begin) lf_ = find('\n', begin, text_.size());
        const size_t limit = lf_ == std::string_view::npos ? text_.size() : lf_;
        const size_t cr = find('\r', begin, limit);
        const size_t end = cr == std::string_view::npos ? limit : cr;
        size_t next = end;
        if (next < text_.size())
            next += (text_[next] == '\r' && next + 1 < text_.size() && text_[next + 1] == '\n') ? 2 : 1;
        pos_ = next;
        return {begin, end, next};
    }

private:
    size_t find(char c, size_t from, size_t to) const {
        const void* at = from < to ? std::memchr(text_.data() + from, c, to - from) : nullptr;
        return at ? size_t(static_cast<const char*>(at) - text_.data()) : std::string_view::npos;
    }
    std::string_view text_;
    size_t pos_ = 0;
    size_t lf_;  // the next LF at or after the line, npos once there is none left
};

enum class Kind { Blank, Header, Key, Other };

struct Parsed {
    Kind kind;
    std::string_view name;   // section name or key name
    std::string_view value;  // key lines only, blanks around it dropped
};

Parsed parseLine(std::string_view content) {
    const std::string_view s = trimBlanks(content);
    if (s.empty()) return {Kind::Blank, {}, {}};
    if (s.front() == '[') {
        const size_t close = s.rfind(']');
        // Blanks inside the brackets are no part of the name, as Windows reads it.
        if (close != std::string_view::npos && close > 0)
            return {Kind::Header, trimBlanks(s.substr(1, close - 1)), {}};
    }
    const size_t eq = s.find('=');
    if (eq == std::string_view::npos) return {Kind::Other, {}, {}};
    return {Kind::Key, trimBlanks(s.substr(0, eq)), trimBlanks(s.substr(eq + 1))};
}

// Where a section and a key sit in a text.
struct Location {
    std::optional<Line> header;  // the section's header line
    std::optional<Line> key;     // the key's line in it
    Line lastNonBlank{};         // the section's last non-blank line (the header at least)
    std::string_view value;
};

Location locate(std::string_view text, std::string_view section, std::string_view key) {
    Location at;
    for (Lines lines(text); !lines.done();) {
        const Line line = lines.next();
        const Parsed p = parseLine(text.substr(line.begin, line.end - line.begin));
        if (!at.header) {
            if (p.kind == Kind::Header && sameName(p.name, section)) at.header = at.lastNonBlank = line;
            continue;
        }
        if (p.kind == Kind::Header) break;
        if (p.kind != Kind::Blank) at.lastNonBlank = line;
        if (p.kind == Kind::Key && sameName(p.name, key)) {
            at.key = line;
            at.value = p.value;
            break;
        }
    }
    return at;
}

// Before the section only a line with a '[' can matter: where the next such line starts or,
// when there is none, where the text's last line starts. Every line before it is whole.
size_t nextLineWithBracket(std::string_view text, size_t from) {
    const size_t bracket = text.find('[', from);
    const size_t upTo = bracket == std::string_view::npos ? text.size() : bracket;
    const size_t lastBreak = text.substr(from, upTo - from).find_last_of("\r\n");
    return lastBreak == std::string_view::npos ? from : from + lastBreak + 1;
}

std::string_view withoutQuotes(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

IniSectionScanner::IniSectionScanner(std::string_view section) : section_(section) {}

bool IniSectionScanner::feed(std::string_view bytes) {
    if (ended_) return false;
    std::string_view text = bytes;
    if (!pending_.empty()) {
        pending_.append(bytes);
        text = pending_;
    }
    // Lines whose end is known; a last line without a break, or whose CR may yet be
    // followed by an LF, waits for the next bytes.
    size_t used = 0;
    for (Lines lines(text); !lines.done() && !ended_;) {
        if (!inSection_) {
            // A line break split between two pieces reads as one more blank line here.
            used = nextLineWithBracket(text, lines.position());
            lines.skipTo(used);
            if (lines.done()) break;
        }
        const Line line = lines.next();
        if (!line.hasBreak() || (line.next == text.size() && text[line.end] == '\r')) break;
        take(text.substr(line.begin, line.end - line.begin));
        used = line.next;
    }
    if (ended_) pending_.clear();
    else if (pending_.empty()) pending_.assign(text.substr(used));
    else pending_.erase(0, used);
    return !ended_;
}

std::vector<IniEntry> IniSectionScanner::finish() {
    if (!ended_)
        for (Lines lines(pending_); !lines.done() && !ended_;) {
            const Line line = lines.next();
            take(std::string_view(pending_).substr(line.begin, line.end - line.begin));
        }
    pending_.clear();
    ended_ = true;
    return std::move(entries_);
}

void IniSectionScanner::take(std::string_view content) {
    if (!inSection_) {
        // Before the section only a header matters: no line is split at its "=".
        const std::string_view s = trimBlanks(content);
        if (s.empty() || s.front() != '[') return;
        const Parsed p = parseLine(content);
        inSection_ = p.kind == Kind::Header && sameName(p.name, section_);
        return;
    }
    const Parsed p = parseLine(content);
    if (p.kind == Kind::Header) ended_ = true;
    else if (p.kind == Kind::Key)
        entries_.push_back({std::string(p.name), std::string(withoutQuotes(p.value).substr(0, kMaxValueBytes))});
}

std::vector<IniEntry> IniSectionEntries(std::string_view text, std::string_view section) {
    IniSectionScanner scanner(section);
    scanner.feed(text);
    return scanner.finish();
}

std::string IniNameFolded(std::string_view name) {
    std::string folded;
    folded.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c >= 0x81 && c <= 0xFE && i + 1 < name.size()) {
            folded += name[i];
            folded += name[++i];
        } else {
            folded += lowerAscii(name[i]);
        }
    }
    return folded;
}

std::optional<std::string> IniLookup(std::string_view text, std::string_view section,
                                     std::string_view key) {
    const Location at = locate(text, section, key);
    if (!at.key) return std::nullopt;
    return std::string(withoutQuotes(at.value).substr(0, kMaxValueBytes));
}

std::string IniSet(std::string_view text, std::string_view section, std::string_view rawKey,
                   std::string_view value) {
    // A line break inside the key or the value would start another line of its own.
    const std::string key = OnOneLine(rawKey);
    const std::string keyLine = key + "=" + OnOneLine(value) + "\r\n";
    const Location at = locate(text, section, key);
    std::string out;
    out.reserve(text.size() + keyLine.size() + section.size() + 8);
    if (!at.header) {
        out.append(text);
        if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += "\r\n";
        out += "[";
        out.append(section);
        out += "]\r\n";
        out += keyLine;
        return out;
    }
    if (at.key) {
        const Line& line = *at.key;
        out.append(text.substr(0, line.begin));
        out += keyLine;
        out.append(text.substr(line.next));
        return out;
    }
    const Line& after = at.lastNonBlank;
    out.append(text.substr(0, after.next));
    if (!after.hasBreak()) out += "\r\n";
    out += keyLine;
    out.append(text.substr(after.next));
    return out;
}

std::array<std::string, 10> ParseTeamNames(std::string_view bytes) {
    std::array<std::string, 10> names;
    Lines lines(bytes);
    for (size_t i = 0; i < names.size() && !lines.done(); ++i) {
        const Line line = lines.next();
        names[i] = std::string(bytes.substr(line.begin, std::min(line.end - line.begin, kMaxNameBytes)));
    }
    return names;
}

std::string FormatTeamNames(const std::array<std::string, 10>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += OnOneLine(name);
        text += "\r\n";
    }
    return text;
}

}  // namespace core
