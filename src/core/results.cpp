/*
 * Builds the results sheet as CSV text in memory and names its file. The rounds that get a column
 * are gathered first, and that one list then drives both the header and each team's line, which
 * keeps the cells under their headings.
 */
#include "core/results.h"

#include "core/ansi.h"
#include "core/csvtext.h"
#include "core/ranking.h"

namespace core {

std::string ResultsSheetBytes(const ContestResults& results) {
    std::vector<size_t> columns;  // the rounds with a change that stands
    // Both lists are indexed by the same round, so the shorter one ends the loop. Change counts of
    // 2, 0 and 1 give columns 0 and 2.
    for (size_t round = 0; round < results.roundNames.size() && round < results.subtotals.size(); ++round)
        if (results.subtotals[round].changes > 0) columns.push_back(round);

    std::string bytes = kUtf8Bom;
    bytes += CsvLine({CsvField(results.title), CsvField(results.when.toString(QStringLiteral("yyyy-MM-dd")))});
    std::vector<std::string> header{CsvField(QStringLiteral("名次")), CsvField(QStringLiteral("队名"))};
    for (size_t round : columns) header.push_back(CsvField(results.roundNames[round]));
    header.push_back(CsvField(QStringLiteral("总分")));
    bytes += CsvLine(header);
    for (const RankedTeam& team : RankTeams(results.scores, results.shown)) {
        // Slots count from 1, the arrays from 0: slot 3 is at index 2.
        const size_t i = size_t(team.slot - 1);
        std::vector<std::string> line{CsvNumberField(QString::number(team.rank)), CsvField(results.names[i])};
        for (size_t round : columns) line.push_back(CsvNumberField(QString::number(results.subtotals[round].points[i])));
        line.push_back(CsvNumberField(fromAnsi(results.scores[i])));
        bytes += CsvLine(line);
    }
    return bytes;
}

QString ResultsSheetFileName(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy-MM-dd hh时mm分ss秒")) + QStringLiteral("比赛成绩.csv");
}

}  // namespace core
