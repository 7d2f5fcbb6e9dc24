#include "core/settings.h"

#include <QFileInfo>
#include <filesystem>
#include <optional>

#include "core/ansi.h"
#include "core/failure.h"
#include "core/strtoint.h"
#include "core/system.h"
#include "core/inifile.h"
#include "core/readfile.h"
#include "core/replacefile.h"
#include "core/settingsvalues.h"
#include "core/textfile.h"

namespace core {

namespace {

std::optional<Text>& folderOverride() {
    static std::optional<Text> folder;
    return folder;
}

std::optional<std::string> readWholeFile(const Text& path) {
    const FileBytes file = ReadWholeFile(core::fromAnsi(path));
    if (!file.ok()) return std::nullopt;
    return std::string(file.bytes.constData(), size_t(file.bytes.size()));
}

// The settings file in whichever encoding Notepad saved it, as cp936 text.
std::optional<std::string> readSettingsText(const Text& path) {
    auto bytes = readWholeFile(path);
    if (!bytes) return bytes;
    return TextFileAsAnsi(*bytes);
}

}  // namespace

Text ProgramFolder() {
    if (folderOverride()) return *folderOverride();
    const QString folder = core::ExecutableFolder();
    Text bytes = core::toAnsiExact(folder).value_or(core::toAnsi(folder));
    if (bytes.empty() || bytes.back() != '/') bytes += '/';
    return bytes;
}

void SetProgramFolder(Text folder) {
    if (folder.empty()) {
        folderOverride().reset();
        return;
    }
    if (folder.back() != '/' && folder.back() != '\\') folder += '/';
    folderOverride() = std::move(folder);
}

Text SettingsFilePath() { return ProgramFolder() + "opt/opt.ini"; }
Text TeamNameFilePath() { return ProgramFolder() + "opt/dm.txt"; }

SettingsValues SettingsValues::Read() {
    QFile file(core::fromAnsi(SettingsFilePath()));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return {};
    // A block at a time into the same buffer: a large file costs no memory of its size, and
    // the reading stops where the section ends.
    IniSectionScanner scanner(kSection);
    Utf8Watch utf8;
    std::string block(64 * 1024, '\0');
    auto readWhole = [] {
        const auto text = readSettingsText(SettingsFilePath());
        return text ? Parse(*text) : SettingsValues();
    };
    for (bool first = true;; first = false) {
        const qint64 got = file.read(block.data(), qint64(block.size()));
        if (got < 0) return {};
        const std::string_view bytes(block.data(), size_t(got));
        if (first && StartsWithByteOrderMark(bytes)) return readWhole();
        utf8.feed(bytes);
        if (got == 0 || !scanner.feed(bytes)) break;
    }
    // Text that may be UTF-8 is decided on the whole file; cp936 text is read once.
    if (utf8.mayBeUtf8()) return readWhole();
    return FromEntries(scanner.finish());
}

SettingsWatch::SettingsWatch() : stamp_(stampNow()), values_(SettingsValues::Read()) {}

SettingsWatch::Stamp SettingsWatch::stampNow() {
    const QString path = core::fromAnsi(SettingsFilePath());
    const std::filesystem::path file(std::u16string(reinterpret_cast<const char16_t*>(path.utf16()), size_t(path.size())));
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) return {};
    const auto changed = std::filesystem::last_write_time(file, error);
    if (error) return {};
    return {true, size, int64_t(changed.time_since_epoch().count())};
}

const SettingsValues& SettingsWatch::current() {
    // Stamped before it is read, so that a change while it is read shows next time.
    if (Stamp now = stampNow(); now != stamp_) {
        stamp_ = now;
        values_ = SettingsValues::Read();
    }
    return values_;
}

Text ReadSetting(std::string_view key) { return SettingsValues::Read().text(key); }

int32_t ReadSettingInt(std::string_view key) { return core::StrToInt(ReadSetting(key)); }

void WriteSetting(std::string_view key, std::string_view value) { WriteSettings({{key, std::string(value)}}); }

void WriteSettings(const KeyValues& keys) {
    const Text path = SettingsFilePath();
    // A file in UTF-8 or UTF-16 is written back as cp936, as every file the program writes.
    auto old = readSettingsText(path);
    // An existing file that cannot be read must not be replaced by these keys alone.
    if (!old && QFileInfo::exists(core::fromAnsi(path)))
        FailWrite(path);
    std::string text = std::move(old).value_or(std::string());
    for (const auto& [key, value] : keys) text = IniSet(text, kSection, key, value);
    if (!ReplaceFile(core::fromAnsi(path), text)) FailWrite(path);
}

TeamNames LoadTeamNames() {
    const auto bytes = readWholeFile(TeamNameFilePath());
    if (!bytes) return TeamNames{};
    return ParseTeamNames(TextFileAsAnsi(*bytes));
}

void SaveTeamNames(const TeamNames& names) {
    const Text path = TeamNameFilePath();
    if (!ReplaceFile(core::fromAnsi(path), FormatTeamNames(names))) FailWrite(path);
}

bool IsBlankName(std::string_view name) {
    for (const char c : name)
        if (static_cast<unsigned char>(c) > 32) return false;
    return true;
}

}  // namespace core
