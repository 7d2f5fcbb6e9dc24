#pragma once
// opt/remote.ini: the phone page's port, PIN and whether it starts with the board.
// UTF-8, section [remote], keys port, pin and start.
#include <QString>
#include <string>
#include <string_view>

namespace core {

struct RemoteSettings {
    static constexpr int kDefaultPort = 8765;
    int port = kDefaultPort;
    std::string pin;  // four to eight digits; empty: a new random PIN at every start
    bool start = false;
};

// Unknown keys, other sections and values that cannot be used are passed over: a port outside
// 1 to 65535 is the default, a PIN that is not four to eight digits is empty.
RemoteSettings ParseRemoteSettings(std::string_view bytes);
std::string FormatRemoteSettings(const RemoteSettings& settings);

bool IsRemotePin(std::string_view pin);
// Six digits from the system's random source.
std::string RandomRemotePin();

QString RemoteSettingsFilePath();  // ProgramFolder() + "opt/remote.ini"
// The file's settings, or the defaults when it cannot be read.
RemoteSettings LoadRemoteSettings();
// Returns whether the file was written.
bool SaveRemoteSettings(const RemoteSettings& settings);

}  // namespace core
