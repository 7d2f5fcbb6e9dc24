#pragma once
// Fields and lines of the CSV files made for spreadsheet programs (the results sheet, the
// buzz record): UTF-8 with a byte-order mark, lines ended by CR LF.
#include <QString>
#include <string>
#include <vector>

namespace core {

inline constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// A field in UTF-8. Text that a spreadsheet would take for a formula (beginning with "=",
// "+", "-", "@", a tab or a CR, after any apostrophes) is written after a "'", so that it shows
// as text; a whole number ("-" and digits) stays a number. A field with a comma, a quote or a line break is
// quoted, its quotes doubled.
std::string CsvField(const QString& text);
// The fields as they are, joined by commas, ended by CR LF.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace core
