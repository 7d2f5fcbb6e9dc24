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

namespace remote {

// What the server needs of the board, and nothing more.
struct BoardLink {
    core::Scores* scores = nullptr;                               // observed for every change
    std::function<void(int slot, core::PressDirection)> press;    // a press on the slot's tile
    std::function<void()> undo;                                   // the board's undo
    std::function<std::vector<core::remote::TeamView>()> teams;   // the shown slots
};

class Network;
struct ChannelLink;

class Server : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxConnections = 64;
    static constexpr int kPortsAfter = 10;  // tried when the configured port is taken
    static constexpr int kChannelsPerAddress = 4;
    static constexpr int kRequestsPerAddress = 2;        // read at once; more wait their turn
    static constexpr int kWaitingRequestsPerAddress = 8;
    static constexpr size_t kQueueBytes = 64 * 1024;     // a channel's answers not yet written
    static constexpr int kWaitingCommands = 16;          // a channel's commands not yet handled
    static constexpr int kTimeoutSeconds = 5;            // a request's head, a write

    explicit Server(BoardLink board, QObject* parent = nullptr);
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

    // A channel opened with a challenge, and what a message received on it does as the
    // network thread hands it over, with what the channel was answered (tests drive the
    // rules and the board through them).
    std::string openForTesting(uint64_t channel);
    std::string receiveForTesting(uint64_t channel, const std::string& address, std::string_view message);

    // Tests may fix the clock of the PIN throttle; an empty function restores it.
    static void setClockForTesting(core::remote::Clock clock);

signals:
    void runningChanged(bool running);
    void wrongPinsChanged();

private:
    friend class Network;
    // On the GUI thread, as the network thread hands them over.
    void opened(const std::shared_ptr<ChannelLink>& link, const std::string& challenge);
    void received(const std::shared_ptr<ChannelLink>& link, const core::remote::Command& command);
    void closed(uint64_t channel);

    std::string handle(uint64_t channel, const std::string& address, const core::remote::Command& command);
    void scheduleState();
    void sendState(uint64_t onlyTo);
    void send(uint64_t channel, const std::string& message);
    std::string stateMessage() const;

    BoardLink board_;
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
