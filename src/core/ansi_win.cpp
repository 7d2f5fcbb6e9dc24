#include <windows.h>

#include "core/ansi.h"

namespace core {
namespace {

// Always code page 936, whatever the machine's own ANSI code page is.
constexpr UINT kCodePage = 936;

bool isLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool isTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// One character of 1 or 2 bytes, or nothing when the bytes are none.
bool decodeOne(const char* bytes, int length, wchar_t* out) {
    if (MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes, length, out, 1) == 1) return true;
    // The check refuses a single byte that the table maps into the private use area (0xFF,
    // U+F8F5); the table's own character is taken, as the other systems take it.
    return length == 1 && MultiByteToWideChar(kCodePage, 0, bytes, 1, out, 1) == 1 && *out != L'?';
}

QString decode(std::string_view bytes, bool* error) {
    if (error) *error = false;
    if (bytes.empty()) return QString();
    const int length = int(bytes.size());
    // Valid text, the usual case, in one call.
    const int wide = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    if (wide > 0) {
        QString text(wide, Qt::Uninitialized);
        MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), length,
                            reinterpret_cast<wchar_t*>(text.data()), wide);
        return text;
    }
    // Otherwise character by character, each sequence that is none becoming U+FFFD: a lead
    // byte with a byte of the trail range is one such sequence, a lead byte before anything
    // else is one on its own.
    bool invalid = false;
    QString text;
    text.reserve(length);
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        wchar_t c = 0;
        if (b < 0x80) {
            text.append(QChar(b));
            i += 1;
        } else if (isLeadByte(b) && i + 1 < bytes.size() &&
                   isTrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
            const bool known = decodeOne(bytes.data() + i, 2, &c);
            text.append(known ? QChar(c) : QChar(QChar::ReplacementCharacter));
            invalid |= !known;
            i += 2;
        } else {
            const bool known = !isLeadByte(b) && decodeOne(bytes.data() + i, 1, &c);
            text.append(known ? QChar(c) : QChar(QChar::ReplacementCharacter));
            invalid |= !known;
            i += 1;
        }
    }
    if (error) *error = invalid;
    return text;
}

// The cp936 bytes of the text, characters without a form becoming '?'; `exact` tells whether
// every character had one.
AnsiString encode(const QString& text, bool* exact) {
    *exact = true;
    if (text.isEmpty()) return AnsiString();
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    const int length = int(text.size());
    // No best fit: a character that cp936 lacks never turns into a look-alike.
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0, "?",
                                         &usedDefault);
    if (size <= 0) {
        *exact = false;
        return AnsiString();
    }
    AnsiString bytes(size_t(size), '\0');
    WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide, length, bytes.data(), size, "?", &usedDefault);
    *exact = !usedDefault;
    return bytes;
}

}  // namespace

QString fromAnsi(std::string_view bytes) { return decode(bytes, nullptr); }

std::optional<AnsiString> toAnsiExact(const QString& text) {
    bool exact = false;
    AnsiString bytes = encode(text, &exact);
    if (!exact) return std::nullopt;
    return bytes;
}

AnsiString toAnsi(const QString& text) {
    bool exact = false;
    return encode(text, &exact);
}

bool isValidAnsi(std::string_view bytes) {
    bool error = false;
    decode(bytes, &error);
    return !error;
}

}  // namespace core
