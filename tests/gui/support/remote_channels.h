#pragma once
// Channels of a running phone page server opened and fed as its network thread feeds them,
// without a connection: the gate and the board are driven through Server's own entry points.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/remoteprotocol.h"
#include "remote/network.h"
#include "remote/server.h"

namespace remotetest {

class Channels {
public:
    explicit Channels(remote::Server& server) : server_(server) {}

    // Opens the channel with a new challenge, which it returns.
    std::string open(uint64_t channel, const std::string& address) {
        const std::string challenge = core::remote::NewChallenge();
        server_.opened(link(channel, address), challenge);
        return challenge;
    }

    // What the channel is answered to the message; "closed" when the network closes the
    // channel for it.
    std::string receive(uint64_t channel, const std::string& address, std::string_view message) {
        const auto& to = link(channel, address);
        const auto command = core::remote::IsFlatMessage(message) ? core::remote::ReadMessage(message) : std::nullopt;
        if (!command) {
            to->dropped = true;
            server_.closed(channel);
            links_.erase(channel);
            return "closed";
        }
        ++to->waiting;
        return server_.received(to, *command);
    }

    // Opens the channel and proves the PIN on it as the page does; returns the answer.
    std::string login(uint64_t channel, const std::string& pin, const std::string& address) {
        const std::string challenge = open(channel, address);
        return receive(channel, address,
                       R"({"cmd":"login","page":"p","proof":")" + core::remote::LoginProof(pin, challenge) + "\"}");
    }

private:
    const std::shared_ptr<remote::ChannelLink>& link(uint64_t channel, const std::string& address) {
        auto& found = links_[channel];
        if (!found) {
            found = std::make_shared<remote::ChannelLink>();
            found->id = channel;
        }
        found->address = address;  // as the network would see it on this message
        return found;
    }

    remote::Server& server_;
    std::map<uint64_t, std::shared_ptr<remote::ChannelLink>> links_;
};

}  // namespace remotetest
