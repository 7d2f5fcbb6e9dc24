/*
 * Builds a dated text record of names and scores and writes it to a folder. The record stays raw
 * bytes from the first line to the file; only the path is a QString. A write that cannot be done
 * ends in FailWrite, which throws.
 */
#include "core/export.h"

#include <QDir>
#include <QFileInfo>

#include "core/ansi.h"
#include "core/failure.h"
#include "core/replacefile.h"

namespace core {

std::string ScoreRecordLine(std::string_view name, std::string_view score) {
    std::string line;
    line.reserve(name.size() + kScoreWord.size() + score.size());
    line.append(name).append(kScoreWord).append(score);
    return line;
}

std::string ScoreRecordBytes(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes.append(line).append("\r\n");
    return bytes;
}

QString ScoreRecordFileName(const QDateTime& when) {
    const QDate d = when.date();
    const QTime t = when.time();
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // Padding keeps the fields at a fixed width: 5 March 2024, 9:07:02 begins "2024-03-05
    // 09时07分02秒".
    return QStringLiteral("%1-%2-%3 %4时%5分%6秒保存的得分记录.txt")
        .arg(QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')), two(d.month()),
             two(d.day()), two(t.hour()), two(t.minute()), two(t.second()));
}

void WriteScoreRecord(const QString& folder, const QString& fileName, std::string_view bytes) {
    const QString path = folder.isEmpty() ? fileName : QDir(folder).filePath(fileName);
    // Refused before QDir or QFileInfo see it, since QDir takes an empty path as the current
    // folder.
    if (folder.isEmpty()) FailWrite(path);
    const QFileInfo dir(folder);
    if (!dir.isDir() || IsReadOnly(dir)) FailWrite(path);
    if (!ReplaceFile(path, bytes)) FailWrite(path);
}

}  // namespace core
