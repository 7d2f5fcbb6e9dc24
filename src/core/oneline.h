#pragma once
// Text that must stay on one line (a key, a value, a team name, a one-line field).
#include <QString>
#include <string>
#include <string_view>

namespace core {

// `text` with each CR LF, lone CR and lone LF turned into one blank.
std::string OnOneLine(std::string_view text);
QString OnOneLine(const QString& text);

}  // namespace core
