#include "core/csvtext.h"

#include <algorithm>

namespace core {
namespace {

bool wholeNumber(const QString& text) {
    const QStringView digits = QStringView(text).mid(text.startsWith(u'-') ? 1 : 0);
    return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Apostrophes before such a sign count too, so that a reader takes exactly one off.
bool formulaLike(const QString& text) {
    qsizetype at = 0;
    while (at < text.size() && text[at] == u'\'') ++at;
    return at < text.size() && QStringView(u"=+-@\t\r").contains(text[at]) && !wholeNumber(text);
}

}  // namespace

std::string CsvField(const QString& text) {
    QString field = formulaLike(text) ? u'\'' + text : text;
    if (field.contains(u',') || field.contains(u'"') || field.contains(u'\n') || field.contains(u'\r')) {
        field.replace(u'"', QStringLiteral("\"\""));
        field = u'"' + field + u'"';
    }
    return field.toStdString();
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
