#pragma once
// The score record: the names and scores of the ten slots as a dated text file.
#include <QDateTime>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// "得分：" in cp936.
inline constexpr std::string_view kScoreWord = "\xB5\xC3\xB7\xD6\xA3\xBA";

// One line of the record: the name, "得分：" and the score, their bytes unchanged.
std::string ScoreRecordLine(std::string_view name, std::string_view score);

// The file's bytes: every line followed by CR LF, the last one included.
std::string ScoreRecordBytes(const std::vector<std::string>& lines);

// "yyyy-MM-dd hh时mm分ss秒保存的得分记录.txt" for the given local time, on the 24-hour clock.
QString ScoreRecordFileName(const QDateTime& when);

// Writes the bytes to folder/fileName, replacing a file of that name. The folder must exist
// and be writable; it is never created. The bytes go to a temporary file in the same folder
// that is renamed over the target, so a full disk never leaves a truncated record.
// Throws core::WriteError.
void WriteScoreRecord(const QString& folder, const QString& fileName, std::string_view bytes);

}  // namespace core
