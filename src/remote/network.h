#pragma once
// The phone page server's network side: one thread of its own that accepts, reads and
// writes every connection, bounds what each may hold, and hands what a live channel sends,
// read and checked, to the owner through NetworkEvents. Nothing here waits on the owner.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/remoteprotocol.h"

namespace remote {

// What the owner's thread knows of a live channel, shared with the network thread.
struct ChannelLink {
    uint64_t id = 0;
    std::string address;
    std::atomic<bool> dropped{false};   // closed for cause: nothing it sent is applied any more
    std::atomic<bool> loggedIn{false};  // set by the owner; a full server closes others first
    std::atomic<int> waiting{0};        // commands handed over, not yet handled
};

// Called on the network thread; each must only hand over (e.g. a queued call).
struct NetworkEvents {
    std::function<void(std::shared_ptr<ChannelLink>, std::string challenge)> opened;
    std::function<void(std::shared_ptr<ChannelLink>, core::remote::Command)> received;
    std::function<void(uint64_t channel)> closed;
};

struct NetworkLimits {
    int connections = 64;
    int channelsPerAddress = 4;
    int requestsPerAddress = 2;
    int waitingRequestsPerAddress = 8;
    size_t queueBytes = 64 * 1024;
    int waitingCommands = 16;
    int timeoutSeconds = 5;
};

// Path → (body, content type).
using PageFiles = std::map<std::string, std::pair<std::string, std::string>>;

class Network {
public:
    // Listens on the port of every IPv4 address (0: one the system picks); nothing when the
    // port is taken.
    static std::unique_ptr<Network> Listen(int port, PageFiles pages, NetworkLimits limits, NetworkEvents events,
                                           core::remote::Clock clock, std::function<uint64_t()> newChannelId);
    // Closes every connection and ends the thread.
    ~Network();
    // Queues the message for the channel, or for every live channel when channel is 0.
    void send(uint64_t channel, std::string message);
    int channelCount() const;
    int port() const;

    struct State;

private:
    explicit Network(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace remote
