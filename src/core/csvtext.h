#pragma once
// Fields and lines of the CSV files made for spreadsheet programs (the change log, the results
// sheet, the buzz record): UTF-8 with a byte-order mark, lines ended by CR LF.
#include <QString>
#include <string>
#include <vector>

namespace core {

inline constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// Text that a spreadsheet would take for a formula (beginning with "=", "+", "-", "@", a tab or
// a CR, after any apostrophes) gets a leading "'", so that it shows as text; CsvPlainText takes
// exactly that one off again.
QString CsvFormulaSafe(const QString& text);
QString CsvPlainText(const QString& cell);
// A cell as written: quoted when it holds a comma, a quote or a line break, its quotes doubled.
QString CsvQuoted(const QString& cell);

// A text field in UTF-8, formula-safe and quoted as needed.
std::string CsvField(const QString& text);
// A field that holds a number where it is a whole number by the board's integer rule (a score),
// and is formula-safe text otherwise.
std::string CsvNumberField(const QString& text);
// The fields as they are, joined by commas, ended by CR LF.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace core
