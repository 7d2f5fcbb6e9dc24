/*
 * Carries the hand-off over a Unix socket pair whose one end the new process inherits, its number
 * given on the command line. The saving side sends the bytes, shuts down its sending half to mark
 * their end, and waits for one byte back. The new side reads to that end, keeps the socket open,
 * and answers through tellDrawn.
 */
#include <QFile>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "core/handover.h"

extern char** environ;

namespace core {
namespace {

constexpr std::string_view kArgument = "--handover=";

class PosixSuccessor : public Successor {
public:
    PosixSuccessor(int socket, pid_t pid, std::string bytes, SuccessorDone done)
        : socket_(socket), pid_(pid), done_(std::move(done)) {
        // Started last, when the members that run uses are set up. The thread keeps its own copy
        // of the bytes.
        thread_ = std::thread([this, bytes = std::move(bytes)] { run(bytes); });
    }
    ~PosixSuccessor() override {
        {
            // Set before the shutdown below, so that the read it wakes is not reported as the new
            // instance's end.
            std::lock_guard lock(mutex_);
            cancelled_ = true;
        }
        ::shutdown(socket_, SHUT_RDWR);  // wakes the thread
        thread_.join();
        ::close(socket_);
    }

private:
    void run(const std::string& bytes) {
        std::string_view rest = bytes;
        while (!rest.empty()) {
            // send may take only part of the bytes. MSG_NOSIGNAL turns a closed peer into an error
            // instead of a SIGPIPE that would end this process.
            const ssize_t n = ::send(socket_, rest.data(), rest.size(), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            rest.remove_prefix(size_t(n));
        }
        ::shutdown(socket_, SHUT_WR);
        char word = 0;
        ssize_t n;
        do n = ::recv(socket_, &word, 1, 0);
        while (n < 0 && errno == EINTR);
        // recv gives 0 when the other end has closed and -1 on an error; both mean not drawn. The
        // byte's value does not matter.
        const bool drawn = n == 1;
        {
            // Held during the call, so done_ cannot start once the destructor has set cancelled_.
            // For the same reason done_ must not destroy this object: the destructor would wait
            // for this very lock.
            std::lock_guard lock(mutex_);
            if (!cancelled_) done_(drawn);
        }
        // Gone before its first frame: its channel closed with the process.
        if (!drawn) ::waitpid(pid_, nullptr, 0);
    }

    const int socket_;
    const pid_t pid_;
    SuccessorDone done_;
    std::mutex mutex_;
    bool cancelled_ = false;
    std::thread thread_;
};

class PosixPredecessor : public Predecessor {
public:
    PosixPredecessor(int socket, std::string bytes) : socket_(socket) { bytes_ = std::move(bytes); }
    ~PosixPredecessor() override {
        if (socket_ >= 0) ::close(socket_);
    }
    void tellDrawn() override {
        if (socket_ < 0) return;
        const char word = 1;
        while (::send(socket_, &word, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
        }
        ::close(socket_);
        // Makes later calls return at once and keeps the destructor from closing the number a
        // second time.
        socket_ = -1;
    }

private:
    int socket_;
};

}  // namespace

std::unique_ptr<Successor> StartSuccessorOnSystem(const QString& program, std::string bytes, SuccessorDone done) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return nullptr;
    // Only the new instance's end goes across.
    ::fcntl(pair[0], F_SETFD, FD_CLOEXEC);
    const QByteArray path = QFile::encodeName(program);
    // The descriptor keeps its number in the new process: if pair[1] is 7, the argument is
    // "--handover=7".
    const std::string argument = std::string(kArgument) + std::to_string(pair[1]);
    char* argv[] = {const_cast<char*>(path.constData()), const_cast<char*>(argument.c_str()), nullptr};
    pid_t pid = 0;
    // Returns an error number instead of setting errno. This process then closes its copy of
    // pair[1], without which the channel would stay open after the new instance ended.
    const int failed = ::posix_spawn(&pid, path.constData(), nullptr, nullptr, argv, environ);
    ::close(pair[1]);
    if (failed != 0) {
        ::close(pair[0]);
        return nullptr;
    }
    return std::make_unique<PosixSuccessor>(pair[0], pid, std::move(bytes), std::move(done));
}

std::unique_ptr<Predecessor> TakeHandOff(int& argc, char** argv) {
    int socket = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, kArgument.size()) != kArgument) continue;
        socket = std::atoi(argv[i] + kArgument.size());
        // Moves the closing null pointer down too: {app, --handover=7, x, null} becomes {app, x,
        // null}.
        for (int j = i; j < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        break;
    }
    struct stat info {};
    // Refuses the standard streams 0 to 2, the 0 atoi gives for a text without a number, and any
    // number that is not an open socket.
    if (socket < 3 || ::fstat(socket, &info) != 0 || !S_ISSOCK(info.st_mode)) return nullptr;
    // Not inherited by the instance this one may start in its turn.
    ::fcntl(socket, F_SETFD, FD_CLOEXEC);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        // 0 means the sender has shut down its sending half; this side can still send its byte
        // back.
        if (n <= 0) break;
        bytes.append(buffer, size_t(n));
        if (bytes.size() > kHandOffMaxBytes) {
            // The object is still returned, with empty bytes, which ReadHandOff refuses.
            bytes.clear();
            break;
        }
    }
    return std::make_unique<PosixPredecessor>(socket, std::move(bytes));
}

}  // namespace core
