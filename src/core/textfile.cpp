/*
 * Turns the bytes of a text file into cp936 text. A byte-order mark settles the encoding; without
 * one, Utf8Watch checks the byte sequences and the decoded characters are then tried against
 * cp936. TextFileAsAnsi decodes through QString by that verdict, or copies the bytes. Utf8Watch
 * keeps its state between calls, so a character may straddle two blocks.
 */
#include "core/textfile.h"

#include <QString>
#include <QStringDecoder>

#include "core/ansi.h"

namespace core {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";

}  // namespace

Utf8Watch::Utf8Watch() = default;

// UTF-8 as the standard has it: no overlong forms, no surrogates, nothing beyond U+10FFFF.
void Utf8Watch::feed(std::string_view block) {
    for (const char c : block) {
        if (!valid_) return;
        const unsigned b = static_cast<unsigned char>(c);
        if (pending_ > 0) {
            // The range is narrowed only for the first byte after certain lead bytes; once that
            // byte passes, the full 80 to BF applies again.
            if (b < lowest_ || b > highest_) {
                valid_ = false;
                return;
            }
            --pending_;
            lowest_ = 0x80;
            highest_ = 0xBF;
            continue;
        }
        if (b < 0x80) continue;
        beyondAscii_ = true;
        // C0 and C1 could only start overlong forms and F5 upwards lies beyond U+10FFFF, so they
        // end in the last branch, as does a continuation byte without a lead.
        if (b >= 0xC2 && b <= 0xDF) pending_ = 1;
        else if (b >= 0xE0 && b <= 0xEF) {
            pending_ = 2;
            // E0 80 would be overlong, and ED A0 would start a surrogate.
            if (b == 0xE0) lowest_ = 0xA0;
            if (b == 0xED) highest_ = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            pending_ = 3;
            if (b == 0xF0) lowest_ = 0x90;
            if (b == 0xF4) highest_ = 0x8F;
        } else
            valid_ = false;
    }
}

bool StartsWithByteOrderMark(std::string_view bytes) {
    return bytes.starts_with(kUtf8Mark) || bytes.starts_with(kUtf16LEMark) || bytes.starts_with(kUtf16BEMark);
}

TextEncoding DetectTextEncoding(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) return TextEncoding::Utf8WithMark;
    if (bytes.starts_with(kUtf16LEMark)) return TextEncoding::Utf16LE;
    if (bytes.starts_with(kUtf16BEMark)) return TextEncoding::Utf16BE;
    Utf8Watch watch;
    watch.feed(bytes);
    // Pure ASCII leaves here too, as mayBeUtf8 needs a byte beyond ASCII. A sequence cut off at
    // the end also rules out UTF-8.
    if (!watch.mayBeUtf8() || !watch.complete()) return TextEncoding::Ansi;
    // Short cp936 texts may be valid UTF-8 too ("知识" is D6 AA CA B6), of characters far from
    // Chinese: UTF-8 text for this program holds at least one character that cp936 has.
    const QString text = QString::fromUtf8(QByteArrayView(bytes));
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && !c.isSurrogate() && core::toAnsiExact(QString(c))) return TextEncoding::Utf8;
    return TextEncoding::Ansi;
}

std::string TextFileAsAnsi(std::string_view bytes) {
    auto decoded = [&](QStringDecoder::Encoding encoding, size_t mark) {
        QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
        const QString text = decoder(QByteArrayView(bytes.substr(mark)));
        return core::toAnsi(text);
    };
    switch (DetectTextEncoding(bytes)) {
    case TextEncoding::Ansi: return std::string(bytes);
    case TextEncoding::Utf8: return decoded(QStringDecoder::Utf8, 0);
    case TextEncoding::Utf8WithMark: return decoded(QStringDecoder::Utf8, kUtf8Mark.size());
    case TextEncoding::Utf16LE: return decoded(QStringDecoder::Utf16LE, kUtf16LEMark.size());
    case TextEncoding::Utf16BE: return decoded(QStringDecoder::Utf16BE, kUtf16BEMark.size());
    }
    return std::string(bytes);
}

}  // namespace core
