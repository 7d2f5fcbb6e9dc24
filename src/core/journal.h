#pragma once
// The journal of the scores: the ten names and the ten score texts as the board shows them,
// kept in a small file beside the settings so that a crash, a kill or a restart loses none.
//
// The file, in bytes (the texts are cp936 and may hold any byte):
//   scoreboard-journal 1\n
//   N1 <length> <name of slot 1>\n   S1 <length> <score text of slot 1>\n   ... N10, S10
//   sha256 <64 lowercase hex digits of every byte before this line>\n
#include <optional>
#include <string>
#include <string_view>

#include "core/scores.h"
#include "core/settings.h"

namespace core {

inline constexpr int kJournalVersion = 1;
// A longer text is no text the board shows; the reader takes it for damage.
inline constexpr size_t kJournalMaxText = 1 << 16;

struct JournalRecord {
    ScoreTexts names;
    ScoreTexts scores;
    bool operator==(const JournalRecord&) const = default;
};

enum class JournalFault {
    None,
    Empty,         // no bytes at all
    Foreign,       // not a journal of this program
    OtherVersion,  // a journal of another version, newer ones included
    Torn,          // a journal cut short
    Damaged,       // the right shape with the wrong bytes: checksum, lengths, trailing bytes
};

std::string JournalBytes(const JournalRecord& record);

// The record in the bytes, or nothing and why.
std::optional<JournalRecord> ReadJournal(std::string_view bytes, JournalFault* fault = nullptr);

QString JournalFilePath();  // ProgramFolder() + "opt/scores.journal"
QString JournalFolder();    // ProgramFolder() + "opt": its holder writes the journal

}  // namespace core
