// The board's channel on POSIX: a stream socket of the abstract namespace, which the system
// takes away with the last process that holds it, so no board that ended leaves a name behind.
#include <cerrno>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "core/singleboard.h"

namespace core {
namespace {

constexpr int kReadMs = 1000;  // a caller that sends nothing is let go after this

// Returns the exact length, because every byte within it belongs to an abstract name, trailing
// zeros included. The name has 51 characters (19 of prefix, 32 hex digits), so the length is the
// offset of sun_path plus 52.
socklen_t addressOf(const QString& folder, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const QByteArray name = BoardChannelName(folder).toLatin1();
    // The leading NUL names the abstract namespace.
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
}

bool waitFor(int fd, short events, int ms) {
    pollfd p{fd, events, 0};
    int n;
    do n = ::poll(&p, 1, ms);
    while (n < 0 && errno == EINTR);
    // A hang-up or error without the wanted event counts as no.
    return n == 1 && (p.revents & events);
}

// A caller's connection, kept until it is answered or the listener goes.
struct Caller {
    explicit Caller(int fd) : fd(fd) {}
    // The last copy of the answer function closes the connection. If it was never called, the
    // other side reads end of stream, which CallRunningBoard reports as NoAnswer.
    ~Caller() { ::close(fd); }
    void answer() {
        std::lock_guard lock(mutex);
        if (answered) return;
        answered = true;
        // MSG_NOSIGNAL, as a caller that has already gone would otherwise raise SIGPIPE and end
        // the process.
        const char word = 1;
        ::send(fd, &word, 1, MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_RDWR);
    }
    int fd;
    std::mutex mutex;
    bool answered = false;
};

// One thread accepts callers and runs `called_` for each in turn; the destructor ends it through
// the wake_ pipe. `called_` must not destroy this object, since the thread would then join itself.
class PosixBoardCalls : public BoardCalls {
public:
    PosixBoardCalls(int socket, std::function<void(BoardCallAnswer)> called) : socket_(socket), called_(std::move(called)) {
        if (::pipe(wake_) != 0) wake_[0] = wake_[1] = -1;
        // Started last, as run() uses the socket, the pipe and the callback at once.
        thread_ = std::thread([this] { run(); });
    }
    ~PosixBoardCalls() override {
        const char word = 0;
        if (wake_[1] >= 0) (void)!::write(wake_[1], &word, 1);
        // The descriptors are closed only after the join, while no poll or accept can still be
        // using them.
        thread_.join();
        ::close(socket_);
        for (int fd : wake_)
            if (fd >= 0) ::close(fd);
    }

private:
    void run() {
        for (;;) {
            pollfd p[2] = {{socket_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            const int n = ::poll(p, wake_[0] >= 0 ? 2 : 1, -1);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 || (p[1].revents & POLLIN)) return;
            const int fd = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            auto caller = std::make_shared<Caller>(fd);
            char word = 0;
            // A caller that is silent or closes without a byte is dropped here, and its Caller
            // closes the descriptor. Later callers wait in the listen queue meanwhile.
            if (!waitFor(fd, POLLIN, kReadMs) || ::recv(fd, &word, 1, 0) != 1) continue;
            called_([caller] { caller->answer(); });
        }
    }

    int socket_;
    int wake_[2] = {-1, -1};
    std::function<void(BoardCallAnswer)> called_;
    std::thread thread_;
};

}  // namespace

std::unique_ptr<BoardCalls> ListenForBoardCalls(const QString& folder, std::function<void(BoardCallAnswer)> called) {
    // Close-on-exec, because a started program that inherited the socket would keep the name taken
    // after this board ended.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    sockaddr_un address;
    const socklen_t length = addressOf(folder, address);
    // bind both tests and claims the name in one step, so of two simultaneous starts only one gets
    // it.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixBoardCalls>(fd, std::move(called));
}

BoardCallResult CallRunningBoard(const QString& folder, std::chrono::milliseconds wait) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return BoardCallResult::NoBoard;
    sockaddr_un address;
    const socklen_t length = addressOf(folder, address);
    int connected;
    do connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length);
    while (connected != 0 && errno == EINTR);
    if (connected != 0) {
        ::close(fd);
        return BoardCallResult::NoBoard;
    }
    const char word = 1;
    char back = 0;
    // Each step runs only if the one before succeeded; a recv of 0 means the board closed the
    // connection without answering.
    const bool answered = ::send(fd, &word, 1, MSG_NOSIGNAL) == 1 && waitFor(fd, POLLIN, int(wait.count())) &&
                          ::recv(fd, &back, 1, 0) == 1;
    ::close(fd);
    return answered ? BoardCallResult::Answered : BoardCallResult::NoAnswer;
}

}  // namespace core
