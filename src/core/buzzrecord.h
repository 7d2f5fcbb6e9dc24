#pragma once
// The record of every buzz, beside the contest's change log in opt/logs/, so that an appeal
// can be answered: a CSV file for spreadsheet programs (see csvtext.h).
//
//   时间,题号,队名,设备,相对开始毫秒,结果
//   2027-01-04 19:30:01.250,3,红队,按键,412,第一
//   2027-01-04 19:30:01.262,3,蓝队,小王的手机,424,慢了
//   2027-01-04 19:31:12.020,4,绿队,按键,,违规
//
// 相对开始毫秒 is the time after 开始抢答, empty for a foul; 题号 counts the questions from the
// start of the contest.
#include <QDateTime>
#include <QString>
#include <chrono>
#include <optional>
#include <string>

#include "core/buzz.h"

namespace core {

struct BuzzRecordEntry {
    QDateTime time;  // of the press, local
    int question = 0;
    QString team;
    QString device;  // "按键" or the phone's name
    std::optional<std::chrono::milliseconds> sinceOpen;
    BuzzJudge::Result result = BuzzJudge::Result::First;
};

// The byte-order mark and the header line.
std::string BuzzRecordHeader();
// One line, ended by CR LF.
std::string BuzzRecordLine(const BuzzRecordEntry& entry);
// The record beside the change log of that file name: "….csv" becomes "…-抢答.csv".
QString BuzzRecordFileName(const QString& changeLogFileName);

}  // namespace core
