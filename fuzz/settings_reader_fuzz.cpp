// The settings reader and writer on arbitrary file contents: reading never fails, values
// stay within 2047 bytes, and writing one key changes that key only, its line breaks written
// as blanks.
#include <QFile>
#include <string>

#include "fuzz_support.h"
#include "core/inifile.h"
#include "core/keys.h"
#include "core/oneline.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "core/settingsvalues.h"

namespace {

const char* const kValues[] = {"", "1", "\xCA\xC7", "a b", "\"x", "x=y", "[canshu]", ";", "t\r\nPic_height=5\nx\ry"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto& keys = core::kSaveOrder;
    const auto& key = keys[data[0] % keys.size()];
    const std::string value = kValues[(data[0] / keys.size()) % std::size(kValues)];
    const std::string written = core::OnOneLine(value);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::string after = core::IniSet(text, core::kSection, key.name, value);
    fuzzsupport::check(core::IniLookup(after, core::kSection, key.name) == written);
    fuzzsupport::check(core::IniSet(after, core::kSection, key.name, value) == after);
    // A few other keys, picked by the input, keep what they read.
    for (size_t i = 1; i < 4 && i < size; ++i) {
        const auto& other = keys[data[i] % keys.size()];
        const auto before = core::IniLookup(text, core::kSection, other.name);
        fuzzsupport::check(!before || before->size() <= core::kMaxValueBytes);
        if (other.name != key.name)
            fuzzsupport::check(before == core::IniLookup(after, core::kSection, other.name));
    }
    // Read once, as a whole or in two pieces, the section holds what each key looks up.
    const core::SettingsValues whole = core::SettingsValues::Parse(text);
    core::IniSectionScanner pieces(core::kSection);
    const size_t cut = data[0] % (text.size() + 1);
    pieces.feed(std::string_view(text).substr(0, cut));
    pieces.feed(std::string_view(text).substr(cut));
    const core::SettingsValues split = core::SettingsValues::FromEntries(pieces.finish());
    for (const auto& k : keys) {
        const std::string expected = core::IniLookup(text, core::kSection, k.name).value_or(std::string(k.name));
        fuzzsupport::check(whole.text(k.name) == expected);
        fuzzsupport::check(split.text(k.name) == expected);
    }
    // Every byte outside the one changed line is kept: what differs holds at most the end
    // of that line's break.
    size_t head = 0, tail = 0;
    while (head < text.size() && head < after.size() && text[head] == after[head]) ++head;
    while (tail < text.size() - head && tail < after.size() - head &&
           text[text.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const std::string_view removed = std::string_view(text).substr(head, text.size() - head - tail);
    const size_t brk = removed.find_first_of("\r\n");
    fuzzsupport::check(brk == std::string_view::npos || removed.substr(brk) == "\r" || removed.substr(brk) == "\n" ||
          removed.substr(brk) == "\r\n");

    if (!fuzzsupport::throughFiles(data, size)) return 0;
    // The same through the file, but only for a file read as cp936: one with a byte-order mark
    // or in UTF-8 is read as the text Notepad wrote, not byte for byte.
    if (core::DetectTextEncoding(text) != core::TextEncoding::Ansi ||
        core::DetectTextEncoding(after) != core::TextEncoding::Ansi)
        return 0;
    QFile file(fuzzsupport::programFolder() + "/opt/opt.ini");
    fuzzsupport::check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), qint64(text.size()));
    file.close();
    const auto read = core::ReadSetting(key.name);
    fuzzsupport::check(read == core::IniLookup(text, core::kSection, key.name).value_or(std::string(key.name)));
    core::WriteSetting(key.name, value);
    fuzzsupport::check(core::ReadSetting(key.name) == written);
    fuzzsupport::check(file.open(QIODevice::ReadOnly));
    fuzzsupport::check(file.readAll() == QByteArray(after.data(), qsizetype(after.size())));
    return 0;
}
