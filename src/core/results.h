#pragma once
// The results sheet of a contest: a CSV file for spreadsheet programs (see csvtext.h).
//
//   岚朔记分牌,2027-01-04
//   名次,队名,必答题,风险题,总分
//   1,红队,30,20,150
//   2,蓝队,10,40,150      (equal totals share a rank: 1, 2, 2, 4)
//
// The first line holds the title and the date; then the shown teams in ranking order, with a
// column for each round that has a change that stands (see Subtotals::changed).
#include <QDateTime>
#include <QString>
#include <array>
#include <string>
#include <vector>

#include "core/scores.h"
#include "core/subtotals.h"

namespace core {

struct ContestResults {
    QString title;
    QDateTime when;
    std::array<QString, kSlotCount> names;  // index 0 is slot 1
    std::array<bool, kSlotCount + 1> shown{};  // slots 1 to 10
    ScoreTexts scores;  // cp936, as shown
    std::vector<QString> roundNames;
    SubtotalTable subtotals;  // by round, as long as roundNames
};

// The file's bytes, the byte-order mark first.
std::string ResultsSheetBytes(const ContestResults& results);
// "yyyy-MM-dd hh时mm分ss秒比赛成绩.csv" for the local time, on the 24-hour clock.
QString ResultsSheetFileName(const QDateTime& when);

}  // namespace core
