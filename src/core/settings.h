#pragma once
// The settings file opt/opt.ini and the team-name file opt/dm.txt beside the program.
// Every call builds its path from ProgramFolder() and opens the file for that call only.
// Texts are cp936 byte strings.
#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

using Text = std::string;
using TeamNames = std::array<Text, 10>;

inline constexpr std::string_view kSection = "canshu";

// The executable's folder as the system names it (any character, not only cp936's), ending
// with a path separator.
QString ProgramFolder();
// Points ProgramFolder() at another folder (tests and tools); empty restores the default.
void SetProgramFolder(QString folder);

QString SettingsFilePath();   // ProgramFolder() + "opt/opt.ini"
QString TeamNameFilePath();   // ProgramFolder() + "opt/dm.txt"

// A file the settings name (a picture, a sound), as cp936 bytes: a relative path counts from
// the current folder, and where no file is there, from the program folder, so that a folder
// moved to another drive or PC finds its own files. Nothing found: the path as given.
QString StoredFilePath(std::string_view ansiPath);
// What the settings keep for a picked file: inside the program folder, its path relative to
// it with the system's separators (pic\校园背景图.jpg on Windows); elsewhere the path as picked.
QString PathToStore(const QString& picked);

// The value of the key in section canshu; the key's own name when the file, the section
// or the key is absent. Never fails.
Text ReadSetting(std::string_view key);
// ReadSetting converted by the integer rule; throws core::ConversionError.
int32_t ReadSettingInt(std::string_view key);
// Sets the key in section canshu; throws core::WriteError "Unable to write to %s".
void WriteSetting(std::string_view key, std::string_view value);

// Sets the keys in section canshu in their order, in one replacement of the file: the bytes that
// one WriteSetting per key would have left, and a crash leaves the old file or the new one.
// Throws core::WriteError "Unable to write to %s".
using KeyValues = std::vector<std::pair<std::string_view, std::string>>;
void WriteSettings(const KeyValues& keys);

// Ten names for slots 1 to 10; ten empty names when the file cannot be read. Never fails.
TeamNames LoadTeamNames();
// Replaces the file with the ten names, each followed by CR LF; throws core::WriteError.
void SaveTeamNames(const TeamNames& names);

// Whether a team name is empty once bytes 0 to 32 are removed from both ends; such a slot is
// not shown. The full-width space (A1 A1) is not blank.
bool IsBlankName(std::string_view name);

}  // namespace core
