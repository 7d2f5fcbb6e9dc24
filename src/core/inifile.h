#pragma once
// The byte rules of the two files, apart from any file system: the INI text as the
// private-profile calls treat it, and the team-name lines. Texts are cp936 bytes.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr size_t kMaxValueBytes = 2047;
inline constexpr size_t kMaxNameBytes = 4096;

// The value of `key` in `section`, or nothing when the section or the key is absent.
// Only the first section of that name counts; in it, the first line of the key.
std::optional<std::string> IniLookup(std::string_view text, std::string_view section,
                                     std::string_view key);

struct IniEntry {
    std::string key;    // as the file spells it
    std::string value;  // as IniLookup reads it
};
// The key lines of the first `section` of `text`, in file order, read as IniLookup reads them.
std::vector<IniEntry> IniSectionEntries(std::string_view text, std::string_view section);

// The same for a text that comes in pieces (a file read a block at a time), so that no copy
// of a large file is ever held.
class IniSectionScanner {
public:
    explicit IniSectionScanner(std::string_view section);
    // The next bytes of the text; false once the section has ended and no more are needed.
    bool feed(std::string_view bytes);
    // At the end of the text: the section's key lines.
    std::vector<IniEntry> finish();

private:
    void take(std::string_view line);
    std::string section_;
    std::string pending_;  // the start of a line whose end has not come yet
    std::vector<IniEntry> entries_;
    bool inSection_ = false;
    bool ended_ = false;
};
// A section's or key's name in the form in which names match: ASCII letters in lower case,
// double-byte cp936 characters unchanged (their trail byte may look like a letter).
std::string IniNameFolded(std::string_view name);

// `text` with `key` set to `value` in `section`: the key's line replaced in place, or a new
// line after the last non-blank line of the section, or the section added at the end.
// Every other byte is kept. Line breaks in the key or the value become blanks (OnOneLine).
std::string IniSet(std::string_view text, std::string_view section, std::string_view key,
                   std::string_view value);

// Ten names from the file's bytes: CR LF, lone CR and lone LF each end a line.
std::array<std::string, 10> ParseTeamNames(std::string_view bytes);
// The ten names, each followed by CR LF; line breaks inside a name become blanks.
std::string FormatTeamNames(const std::array<std::string, 10>& names);

}  // namespace core
