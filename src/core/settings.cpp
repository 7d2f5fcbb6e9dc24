#include "core/settings.h"

#include <QDir>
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

std::optional<QString>& folderOverride() {
    static std::optional<QString> folder;
    return folder;
}

std::optional<std::string> readWholeFile(const QString& path) {
    const FileBytes file = ReadWholeFile(path);
    if (!file.ok()) return std::nullopt;
    return std::string(file.bytes.constData(), size_t(file.bytes.size()));
}

// The settings file in whichever encoding Notepad saved it, as cp936 text.
std::optional<std::string> readSettingsText(const QString& path) {
    auto bytes = readWholeFile(path);
    if (!bytes) return bytes;
    return TextFileAsAnsi(*bytes);
}

}  // namespace

QString ProgramFolder() {
    if (folderOverride()) return *folderOverride();
    QString folder = core::ExecutableFolder();
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

void SetProgramFolder(QString folder) {
    if (folder.isEmpty()) {
        folderOverride().reset();
        return;
    }
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\')) folder += u'/';
    folderOverride() = std::move(folder);
}

QString SettingsFilePath() { return ProgramFolder() + "opt/opt.ini"; }
QString TeamNameFilePath() { return ProgramFolder() + "opt/dm.txt"; }

QString StoredFilePath(std::string_view ansiPath) {
    const QString path = core::fromAnsi(ansiPath);
    if (path.isEmpty() || !QFileInfo(path).isRelative() || QFileInfo::exists(path)) return path;
    const QString besideProgram = ProgramFolder() + path;
    return QFileInfo::exists(besideProgram) ? besideProgram : path;
}

QString PathToStore(const QString& picked) {
    const QString folder = QDir::cleanPath(ProgramFolder());
    const QString file = QDir::cleanPath(QDir::fromNativeSeparators(picked));
    // Names compare as the file system compares them: without regard to case on Windows.
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    if (!QFileInfo(file).isAbsolute() || !file.startsWith(folder + u'/', cs)) return picked;
    return QDir::toNativeSeparators(file.mid(folder.size() + 1));
}

SettingsValues SettingsValues::Read() {
    QFile file(SettingsFilePath());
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
    const QString path = SettingsFilePath();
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
    const QString path = SettingsFilePath();
    // A file in UTF-8 or UTF-16 is written back as cp936, as every file the program writes.
    auto old = readSettingsText(path);
    // An existing file that cannot be read must not be replaced by these keys alone.
    if (!old && QFileInfo::exists(path))
        FailWrite(path);
    std::string text = std::move(old).value_or(std::string());
    for (const auto& [key, value] : keys) text = IniSet(text, kSection, key, value);
    if (!ReplaceFile(path, text)) FailWrite(path);
}

TeamNames LoadTeamNames() {
    const auto bytes = readWholeFile(TeamNameFilePath());
    if (!bytes) return TeamNames{};
    return ParseTeamNames(TextFileAsAnsi(*bytes));
}

void SaveTeamNames(const TeamNames& names) {
    const QString path = TeamNameFilePath();
    if (!ReplaceFile(path, FormatTeamNames(names))) FailWrite(path);
}

bool IsBlankName(std::string_view name) {
    // The cast matters where char is signed: byte A1 would be negative there and pass for a blank.
    for (const char c : name)
        if (static_cast<unsigned char>(c) > 32) return false;
    return true;
}

}  // namespace core
