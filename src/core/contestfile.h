#pragma once
// opt/contest.ini: the contest's rounds and its buzzer keys. UTF-8 (a byte-order mark is
// passed over; a file that is no UTF-8 but cp936 is read as cp936), lines of key=value under
// [section]s; ";" and "#" begin a comment line.
//
//   [环节1]
//   名称=必答题
//   答对=10
//   答错=0
//   限时=30
//   [环节3]
//   名称=风险题
//   分值=10,20,30
//   [抢答]
//   按键=A,S,D,F,G,H,J,K,L,;
//
// The rounds are the sections [环节N], N a whole number from 1, in the order of N; a gap in the
// numbers leaves nothing out, and a section named again goes on with the same round (a later
// value of a key takes the place of an earlier one), as opt/remote.ini is read. In a round:
// - 名称: shown name; absent or blank, the section's name ("环节2").
// - 答对, 答错, 违规 (points for a buzz before 开始抢答): whole numbers, absent 0. 答错 and 违规
//   take points: written as 10 they take 10, as −10 does.
// - 限时: seconds; absent, 0 or less, the countdown keeps its time when the round is chosen.
// - 抢答: 1 a buzzer round, 0 (or absent) not.
// - 分值: a 风险 round's stakes, whole numbers separated by ",", "，" or "、", their size
//   counting (a stake takes as many points as it gives).
// A value that is not a whole number (抢答: not 0 or 1) leaves its round out and is named in a
// message; every other round is read. Without the file, or with no round read, the contest
// has one round, "自由计分". Keys the file does not know and other sections are passed over.
//
// [抢答] 按键: one key per slot in slot order, separated by "," or "，": a letter (either
// case), a digit or another printable ASCII sign. A slot without one, or whose key an
// earlier slot has, has no buzzer key; absent, the default.
#include <QString>
#include <QtCore/qnamespace.h>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "core/round.h"
#include "core/scores.h"

namespace core {

inline constexpr char kDefaultBuzzKeys[] = "A,S,D,F,G,H,J,K,L,;";

using BuzzKeys = std::array<std::optional<Qt::Key>, kSlotCount>;  // index 0 is slot 1

struct ContestSettings {
    std::vector<Round> rounds;  // never empty
    BuzzKeys buzzKeys;
    // The key of each value that could not be read, by the rounds' order, each key once.
    std::vector<QString> unreadableKeys;
};

ContestSettings ParseContestSettings(std::string_view bytes);
// The keys of a 按键 value.
BuzzKeys ParseBuzzKeys(const QString& value);

QString ContestFilePath();  // ProgramFolder() + "opt/contest.ini"
// The file at `path`; an absent file, one that is no regular file or one that cannot be read
// is the contest without rounds.
ContestSettings LoadContestSettings(const QString& path = ContestFilePath());

// "opt/contest.ini 中“%1”的值无法读取。", for each unreadable key.
QString ContestFileMessage(const QString& key);
std::vector<QString> ContestFileMessages(const ContestSettings& settings);

}  // namespace core
