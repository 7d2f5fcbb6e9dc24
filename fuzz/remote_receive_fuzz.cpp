// The phone page server's whole receive path, over a real loopback connection: after a live
// channel's handshake, whatever a peer sends goes through the frame reader with its size
// limit, the nesting scan, the message reader and the channel's rate. Every command handed
// over must be one the reader allows, and once the peer stops sending the server must end
// the channel (within 30 s: the idle timeout is 10 s, and a loaded machine is slow).
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../tests/common/loopback_channel.h"
#include "remote/network.h"

using namespace core::remote;

namespace {

remote::Network& server() {
    static std::atomic<uint64_t> ids{1};
    static const auto network = [] {
        remote::NetworkEvents events;
        events.opened = [](std::shared_ptr<remote::ChannelLink>, std::string challenge) {
            if (challenge.size() != 64) std::abort();
        };
        events.received = [](std::shared_ptr<remote::ChannelLink> link, Command command) {
            --link->waiting;
            if (!command.rule || command.page.empty() || command.page.size() > kMaxPageIdBytes) std::abort();
            const unsigned fields = command.rule->fields;
            if ((fields & kSlot) && (command.slot < 1 || command.slot > 10)) std::abort();
            if ((fields & kProof) && command.proof.size() != 64) std::abort();
        };
        events.closed = [](uint64_t) {};
        auto n = remote::Network::Listen(0, {{"/", {"page", "text/plain"}}}, remote::NetworkLimits{}, events,
                                         [] { return std::chrono::steady_clock::now(); }, [] { return ids++; });
        if (!n) std::abort();
        return n;
    }();
    return *network;
}

int openChannel(int port) {
    const int fd = loopback::Connect(port);
    if (fd < 0) std::abort();
    timeval wait{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    loopback::SendAll(fd, loopback::ChannelRequest(port));
    std::string head;
    char c;
    while (head.size() < 4096 && head.find("\r\n\r\n") == std::string::npos && ::recv(fd, &c, 1, 0) == 1) head += c;
    if (head.rfind("HTTP/1.1 101", 0) != 0) {
        ::close(fd);
        return -1;  // the address's channels still closing: not this input's doing
    }
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = openChannel(server().port());
    if (fd < 0) return 0;
    for (size_t sent = 0; sent < size;) {
        const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += size_t(n);
    }
    ::shutdown(fd, SHUT_WR);
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno == ECONNRESET)) break;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            std::fprintf(stderr, "the channel is still open 30 s after the peer stopped (%s)\n", std::strerror(errno));
            std::abort();
        }
    }
    ::close(fd);
    return 0;
}
