/*
 * Makes CSV fields by guarding formula-like text first and quoting second, so that the apostrophe
 * ends up inside the quotes: "=a,b" is written as "'=a,b" with its quotes.
 */
#include "core/csvtext.h"

#include "core/strtoint.h"

namespace core {
namespace {

// Apostrophes before such a sign count too, so that reading takes exactly one off.
bool formulaLike(const QString& text) {
    qsizetype at = 0;
    while (at < text.size() && text[at] == u'\'') ++at;
    return at < text.size() && QStringView(u"=+-@\t\r").contains(text[at]);
}

}  // namespace

QString CsvFormulaSafe(const QString& text) {
    return formulaLike(text) ? u'\'' + text : text;
}

QString CsvPlainText(const QString& cell) {
    // "'=1" gives "=1" and "''=1" gives "'=1", while "'abc" was never guarded and keeps its
    // apostrophe.
    return cell.startsWith(u'\'') && formulaLike(cell) ? cell.mid(1) : cell;
}

QString CsvQuoted(const QString& cell) {
    if (!cell.contains(u',') && !cell.contains(u'"') && !cell.contains(u'\n') && !cell.contains(u'\r')) return cell;
    QString quoted = cell;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

std::string CsvField(const QString& text) {
    return CsvQuoted(CsvFormulaSafe(text)).toStdString();
}

std::string CsvNumberField(const QString& text) {
    // Without this case a score of -5 would look like a formula and be written as text.
    if (TryStrToInt(text.toStdString())) return CsvQuoted(text).toStdString();
    return CsvField(text);
}

std::string CsvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += fields[i];
    }
    return line + "\r\n";
}

}  // namespace core
