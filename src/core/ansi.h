#pragma once
// Texts of the program are byte strings in code page 936 (GBK), as in its files.
// Conversion to the toolkit's text happens only at the edges: display, typing, file names.
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace core {

using AnsiString = std::string;

// cp936 bytes to text. Invalid sequences (a lone lead byte included) become U+FFFD.
QString fromAnsi(std::string_view bytes);

// Text to cp936 bytes, or nothing when a character has no cp936 form.
std::optional<AnsiString> toAnsiExact(const QString& text);

// Text to cp936 bytes, characters without a cp936 form becoming '?'.
AnsiString toAnsi(const QString& text);

// Whether the bytes are a complete, valid cp936 text.
bool isValidAnsi(std::string_view bytes);

}  // namespace core
