/*
 * Formats judged buzzes as CSV text and derives the record's file name from the change log's;
 * nothing here touches a file.
 */
#include "core/buzzrecord.h"

#include "core/csvtext.h"

namespace core {

std::string BuzzRecordHeader() {
    return kUtf8Bom + CsvLine({CsvField(QStringLiteral("时间")), CsvField(QStringLiteral("题号")),
                               CsvField(QStringLiteral("队名")), CsvField(QStringLiteral("设备")),
                               CsvField(QStringLiteral("相对开始毫秒")), CsvField(QStringLiteral("结果"))});
}

// A foul has no sinceOpen and gets an empty field, so that the result stays in the sixth column.
std::string BuzzRecordLine(const BuzzRecordEntry& entry) {
    return CsvLine({CsvField(entry.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))),
                    CsvNumberField(QString::number(entry.question)), CsvField(entry.team), CsvField(entry.device),
                    entry.sinceOpen ? CsvNumberField(QString::number(entry.sinceOpen->count())) : std::string(),
                    CsvField(BuzzJudge::ResultName(entry.result))});
}

// The ending is matched in any case: "a.CSV" gives "a-抢答.csv". A name without it just gets the
// suffix.
QString BuzzRecordFileName(const QString& changeLogFileName) {
    QString stem = changeLogFileName;
    if (stem.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) stem.chop(4);
    return stem + QStringLiteral("-抢答.csv");
}

}  // namespace core
