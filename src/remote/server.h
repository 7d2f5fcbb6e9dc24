#pragma once
// The phone page's server: the page and its few resources, and the live channel over which
// every page follows the scores and, after the PIN, scores as the board's own tiles do.
// CivetWeb runs it on threads of its own; everything it receives is handed to the thread
// that owns this object (the GUI thread), which alone touches the board.
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/remoteprotocol.h"
#include "core/remotesettings.h"
#include "core/scores.h"

struct mg_connection;
struct mg_context;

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
    static constexpr int kMaxConnections = 64;
    static constexpr int kPortsAfter = 10;  // tried when the configured port is taken

    explicit Server(BoardLink board, QObject* parent = nullptr);
    ~Server() override;

    // Listens on the settings' port or the first free of the ten after it, with the
    // settings' PIN or a new random one. Returns whether it listens.
    bool start(const core::RemoteSettings& settings);
    // Closes every connection.
    void stop();
    bool running() const { return context_ != nullptr; }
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

    // What a message received on a channel does, as CivetWeb's threads hand it over, and
    // what the channel was answered (tests drive the rules and the board through it).
    std::string receiveForTesting(uint64_t channel, const std::string& address, std::string_view message);

    // Tests may fix the clock of the PIN throttle; an empty function restores it.
    static void setClockForTesting(core::remote::Clock clock);

signals:
    void runningChanged(bool running);

private:
    struct Channel {
        mg_connection* connection;
        std::string address;
    };
    static int onConnect(const mg_connection* connection, void* self);
    static void onReady(mg_connection* connection, void* self);
    static int onData(mg_connection* connection, int opcode, char* data, size_t size, void* self);
    static void onClose(const mg_connection* connection, void* self);
    static int onRequest(mg_connection* connection, void* self);

    std::string handle(uint64_t channel, const std::string& address, const core::remote::Command& command);
    void scheduleState();
    void sendState(uint64_t onlyTo);
    void send(uint64_t channel, const std::string& message);
    std::string stateMessage() const;

    BoardLink board_;
    mg_context* context_ = nullptr;
    int port_ = 0;
    std::string pin_;
    std::unique_ptr<core::remote::Gate> gate_;
    std::map<core::remote::CommandKind, std::function<void(const core::remote::Command&)>> actions_;
    std::vector<std::pair<QString, std::function<QJsonValue()>>> stateParts_;
    bool statePending_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    mutable std::mutex mutex_;  // the channels, shared with CivetWeb's threads
    std::map<uint64_t, Channel> channels_;
    std::atomic<uint64_t> nextChannel_{1};
    std::atomic<int> opening_{0};  // accepted, not yet ready
};

}  // namespace remote
