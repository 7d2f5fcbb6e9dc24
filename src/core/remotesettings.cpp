/*
 * Turns the remote settings into the text of a small ini file and back. Loading passes the file's
 * bytes to the parser, which starts from the defaults and sets a field only when its key turns up
 * in the right section; saving formats the struct and leaves the writing to ReplaceFile. The
 * parser applies the PIN rule itself, so a load yields either a PIN that keeps it or an empty one.
 */
#include "core/remotesettings.h"

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <charconv>

#include "core/ansi.h"
#include "core/replacefile.h"
#include "core/settings.h"

namespace core {

namespace {

std::string_view trimmed(std::string_view s) {
    // The '\r' counts as blank because lines are cut at '\n' alone: the "1\r" of a CRLF file would
    // otherwise not equal "1".
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, which a plain char above
               // 0x7F can be, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

constexpr size_t kMaxFileBytes = 64 * 1024;

}  // namespace

bool IsRemotePin(std::string_view pin) {
    return pin.size() >= 4 && pin.size() <= 8 && std::all_of(pin.begin(), pin.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string RandomRemotePin() {
    const quint32 n = QRandomGenerator::system()->bounded(1000000u);
    std::string pin = std::to_string(n);
    // The number is at most 999999, so the count of zeros cannot drop below 0: 42 becomes
    // "000042".
    return std::string(6 - pin.size(), '0') + pin;
}

RemoteSettings ParseRemoteSettings(std::string_view bytes) {
    RemoteSettings settings;
    // Left in place, the mark would stick to the first line and hide a section header there.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    bool inSection = false;
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        const std::string_view line = trimmed(bytes.substr(0, end));
        // A last line without a newline has to end the loop here: npos + 1 wraps to 0 and would
        // give the same bytes again.
        bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // A header with no ']' leaves the section, as another section's name does.
            inSection = close != std::string_view::npos && sameName(trimmed(line.substr(1, close - 1)), "remote");
            continue;
        }
        const size_t equals = line.find('=');
        if (!inSection || equals == std::string_view::npos) continue;
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (sameName(key, "port")) {
            int port = 0;
            const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), port);
            // The number must fill the whole value, so "8080x" gives the default. With repeated
            // keys the last one counts, even when it is unusable.
            settings.port = error == std::errc() && rest == value.data() + value.size() && port >= 1 && port <= 65535
                                ? port
                                : RemoteSettings::kDefaultPort;
        } else if (sameName(key, "pin")) {
            settings.pin = IsRemotePin(value) ? std::string(value) : std::string();
        } else if (sameName(key, "start")) {
            settings.start = value == "1";
        }
    }
    return settings;
}

std::string FormatRemoteSettings(const RemoteSettings& settings) {
    return "[remote]\r\nport=" + std::to_string(settings.port) + "\r\npin=" + settings.pin +
           "\r\nstart=" + (settings.start ? "1" : "0") + "\r\n";
}

QString RemoteSettingsFilePath() { return ProgramFolder() + "opt/remote.ini"; }

RemoteSettings LoadRemoteSettings() {
    QFile file(RemoteSettingsFilePath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Content beyond the limit is not read, so keys there have no effect.
    const QByteArray bytes = file.read(kMaxFileBytes);
    return ParseRemoteSettings(std::string_view(bytes.constData(), size_t(bytes.size())));
}

bool SaveRemoteSettings(const RemoteSettings& settings) {
    return ReplaceFile(RemoteSettingsFilePath(), FormatRemoteSettings(settings));
}

}  // namespace core
