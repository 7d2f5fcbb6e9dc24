#include "core/ansi.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace core {

namespace {

// The decoder keeps a lead byte left at the end of its input to itself. A newline can never
// be a trail byte, so appending one makes that byte decode as an error like any other.
QString decodeComplete(std::string_view bytes, bool* error) {
    QByteArray input(bytes.data(), qsizetype(bytes.size()));
    input.append('\n');
    QStringDecoder decoder("GBK");
    QString text = decoder.decode(input);
    if (error) *error = decoder.hasError();
    text.chop(1);
    return text;
}

}  // namespace

QString fromAnsi(std::string_view bytes) { return decodeComplete(bytes, nullptr); }

std::optional<AnsiString> toAnsiExact(const QString& text) {
    // The encoder turns a lone surrogate into '?' without an error.
    if (!text.isValidUtf16()) return std::nullopt;
    QStringEncoder encoder("GBK");
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) return std::nullopt;
    return AnsiString(bytes.constData(), size_t(bytes.size()));
}

AnsiString toAnsi(const QString& text) {
    QStringEncoder encoder("GBK", QStringConverter::Flag::Default);
    QByteArray bytes = encoder.encode(text);
    return AnsiString(bytes.constData(), size_t(bytes.size()));
}

bool isValidAnsi(std::string_view bytes) {
    bool error = false;
    decodeComplete(bytes, &error);
    return !error;
}

}  // namespace core
