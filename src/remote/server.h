#pragma once
// The phone page's server: the page and its few resources, and the live channel over which
// every page follows the scores and, after the PIN, scores as the board's own tiles do.
// One network thread of its own reads, writes and bounds every connection; what a channel
// sends is handed to the thread that owns this object (the GUI thread), which alone touches
// the board and never waits for the network.
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/remoteprotocol.h"
#include "core/remotesettings.h"
#include "core/scores.h"
#include "remote/network.h"

namespace remote {

// What the server needs of the board, and nothing more.
struct BoardLink {
    core::Scores* scores = nullptr;                               // observed for every change
    std::function<void(int slot, core::PressDirection)> press;    // a press on the slot's tile
    std::function<void()> undo;                                   // the board's undo
    std::function<std::vector<core::remote::TeamView>()> teams;   // the shown slots
};

class Server : public QObject {
    Q_OBJECT
public:
    static constexpr int kPortsAfter = 10;  // tried when the configured port is taken

    // The clock is the PIN throttle's and each channel's command rate's; it defaults to
    // core::MonotonicNow.
    explicit Server(BoardLink board, core::remote::Clock clock = {}, NetworkLimits limits = {},
                    QObject* parent = nullptr);
    ~Server() override;

    // Listens on the settings' port or the first free of the ten after it, with the
    // settings' PIN or a new random one. Returns whether it listens.
    bool start(const core::RemoteSettings& settings);
    // Closes every connection.
    void stop();
    bool running() const { return network_ != nullptr; }
    int port() const { return port_; }
    const std::string& pin() const { return pin_; }
    // http://A.B.C.D:PORT/ for each non-loopback IPv4 address of the machine.
    std::vector<std::string> addresses() const;
    int connectionCount() const;

    // The names or the shown slots changed: every page is told.
    void boardChanged() { scheduleState(); }

    // What a command of the table does once the gate lets it through (press and undo are
    // set here), and parts of the state message beside "teams", read at each change.
    void setAction(core::remote::CommandKind kind, std::function<void(const core::remote::Command&)> action);
    void addStatePart(QString key, std::function<QJsonValue()> part);

    // Wrong PINs of the last minute from every address.
    int wrongPinsOfLastMinute() const;

    // What the network thread hands over, run on this object's thread: a channel opened
    // with its challenge, a command read on it (returns what the channel was answered,
    // nothing when it was not handled), a channel gone.
    void opened(const std::shared_ptr<ChannelLink>& link, const std::string& challenge);
    std::string received(const std::shared_ptr<ChannelLink>& link, const core::remote::Command& command);
    void closed(uint64_t channel);

signals:
    void runningChanged(bool running);
    void wrongPinsChanged();

private:
    std::string handle(uint64_t channel, const std::string& address, const core::remote::Command& command);
    void scheduleState();
    void sendState(uint64_t onlyTo);
    void send(uint64_t channel, const std::string& message);
    std::string stateMessage() const;

    BoardLink board_;
    core::remote::Clock clock_;
    NetworkLimits limits_;
    std::unique_ptr<Network> network_;
    int port_ = 0;
    std::string pin_;
    std::unique_ptr<core::remote::Gate> gate_;
    std::map<core::remote::CommandKind, std::function<void(const core::remote::Command&)>> actions_;
    std::vector<std::pair<QString, std::function<QJsonValue()>>> stateParts_;
    bool statePending_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::atomic<uint64_t> nextChannel_{1};
};

}  // namespace remote
