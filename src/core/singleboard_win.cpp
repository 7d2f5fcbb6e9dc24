// The board's channel on Windows: a named pipe, which the system takes away with the last
// handle of it, so no board that ended leaves a name behind.
#include <windows.h>

#include <memory>
#include <mutex>
#include <string>

#include "core/singleboard.h"

namespace core {
namespace {

constexpr DWORD kReadMs = 1000;  // a caller that sends nothing is let go after this

std::wstring pipeName(const QString& folder) { return L"\\\\.\\pipe\\" + BoardChannelName(folder).toStdWString(); }

// Overlapped, so that a wait on the pipe can end by timeout or by the stop event. With `first`
// set, creation fails if the name already has an instance; the board's further instances must
// leave the flag out, as its own pipe exists by then.
HANDLE makeInstance(const std::wstring& name, bool first) {
    return CreateNamedPipeW(name.c_str(),
                            PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0),
                            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                            PIPE_UNLIMITED_INSTANCES, 64, 64, 0, nullptr);
}

// One byte through an overlapped handle, waited for `ms` at most.
bool transfer(HANDLE handle, bool write, char& byte, DWORD ms) {
    OVERLAPPED overlapped{};
    overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!overlapped.hEvent) return false;
    DWORD n = 0;
    // The count pointer is null because an overlapped request reports its count through
    // GetOverlappedResult.
    BOOL ok = write ? WriteFile(handle, &byte, 1, nullptr, &overlapped) : ReadFile(handle, &byte, 1, nullptr, &overlapped);
    if (!ok && GetLastError() == ERROR_IO_PENDING) {
        // A cancelled request may still write to `overlapped` and `byte`, so the waiting
        // GetOverlappedResult must follow before this frame ends. A byte that got through just
        // before the cancel still counts as transferred.
        if (WaitForSingleObject(overlapped.hEvent, ms) != WAIT_OBJECT_0) CancelIo(handle);
        ok = GetOverlappedResult(handle, &overlapped, &n, TRUE);
    } else if (ok) {
        ok = GetOverlappedResult(handle, &overlapped, &n, TRUE);
    }
    CloseHandle(overlapped.hEvent);
    return ok && n == 1;
}

struct Caller {
    explicit Caller(HANDLE pipe) : pipe(pipe) {}
    ~Caller() { CloseHandle(pipe); }
    // The lock and the flag let copies of the answer function be called from several threads while
    // only the first call writes.
    void answer() {
        std::lock_guard lock(mutex);
        if (answered) return;
        answered = true;
        char word = 1;
        // Returns only after the caller has read the byte, so that the pipe is not closed over an
        // unread answer.
        if (transfer(pipe, true, word, kReadMs)) FlushFileBuffers(pipe);
    }
    HANDLE pipe;
    std::mutex mutex;
    bool answered = false;
};

// One thread waits for a caller on pipe_, puts a fresh instance in its place and serves the caller
// on the old one. After construction pipe_ belongs to that thread until it has ended. `called_`
// must not destroy this object, as the destructor waits for the thread.
class WinBoardCalls : public BoardCalls {
public:
    WinBoardCalls(std::wstring name, HANDLE held, HANDLE pipe, std::function<void(BoardCallAnswer)> called)
        : name_(std::move(name)), held_(held), pipe_(pipe), called_(std::move(called)) {
        // Manual reset, so that the stop stays visible to each later check in run().
        stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread_ = CreateThread(nullptr, 0, &WinBoardCalls::start, this, 0, nullptr);
    }
    // The thread must end before its handles close. held_ goes last, so that a start which can
    // create the mutex anew no longer meets pipe_.
    ~WinBoardCalls() override {
        SetEvent(stop_);
        if (thread_) {
            WaitForSingleObject(thread_, INFINITE);
            CloseHandle(thread_);
        }
        if (pipe_ != INVALID_HANDLE_VALUE) CloseHandle(pipe_);
        CloseHandle(stop_);
        CloseHandle(held_);
    }

private:
    static DWORD WINAPI start(void* self) {
        static_cast<WinBoardCalls*>(self)->run();
        return 0;
    }
    void run() {
        HANDLE connected = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        while (connected && pipe_ != INVALID_HANDLE_VALUE) {
            OVERLAPPED overlapped{};
            overlapped.hEvent = connected;
            ResetEvent(connected);
            BOOL ok = ConnectNamedPipe(pipe_, &overlapped);
            // Read at once, before another system call can replace it.
            const DWORD error = GetLastError();
            if (!ok && error == ERROR_IO_PENDING) {
                const HANDLE events[2] = {stop_, connected};
                // With both events set the lowest index is reported, so a stop wins over a caller
                // that has just connected.
                if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) {
                    CancelIo(pipe_);
                    DWORD n = 0;
                    // `overlapped` lives in this loop pass; the cancelled request must be over
                    // before it goes.
                    GetOverlappedResult(pipe_, &overlapped, &n, TRUE);
                    break;
                }
                DWORD n = 0;
                ok = GetOverlappedResult(pipe_, &overlapped, &n, FALSE);
            } else if (!ok && error == ERROR_PIPE_CONNECTED) {
                ok = TRUE;
            }
            // Catches a stop on the paths that connected without waiting.
            if (WaitForSingleObject(stop_, 0) == WAIT_OBJECT_0) break;
            if (!ok) {
                DisconnectNamedPipe(pipe_);
                continue;
            }
            // The next instance first, so that the name stays this board's.
            const HANDLE next = makeInstance(name_, false);
            // Without a successor this instance must stay open to keep the pipe name, so it is
            // served, disconnected and used again.
            if (next == INVALID_HANDLE_VALUE) {
                serve(pipe_, false);
                continue;
            }
            serve(pipe_, true);
            pipe_ = next;
        }
        if (connected) CloseHandle(connected);
    }
    // A caller's byte, then the call; an instance kept for the next caller is disconnected.
    void serve(HANDLE pipe, bool handOver) {
        char word = 0;
        if (!transfer(pipe, false, word, kReadMs)) {
            if (handOver) CloseHandle(pipe);
            else DisconnectNamedPipe(pipe);
            return;
        }
        // No Caller may own a pipe that is to be used again, since it would close it. The call
        // still goes out, with an answer that does nothing, and the other side sees a disconnect
        // instead of a byte.
        if (!handOver) {
            called_([] {});
            DisconnectNamedPipe(pipe);
            return;
        }
        // From here the Caller owns the pipe and closes it with the last copy of the answer
        // function.
        auto caller = std::make_shared<Caller>(pipe);
        called_([caller] { caller->answer(); });
    }

    std::wstring name_;
    HANDLE held_;  // the named mutex that says a board listens
    HANDLE pipe_;
    std::function<void(BoardCallAnswer)> called_;
    HANDLE stop_ = nullptr;
    HANDLE thread_ = nullptr;
};

}  // namespace

std::unique_ptr<BoardCalls> ListenForBoardCalls(const QString& folder, std::function<void(BoardCallAnswer)> called) {
    // A named mutex says who listens: the pipe's first-instance flag alone is not honoured
    // everywhere (Wine makes a second instance all the same).
    const std::wstring held = L"Local\\" + BoardChannelName(folder).toStdWString();
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, held.c_str());
    if (!mutex) return nullptr;
    // CreateMutexW hands out a handle even to an existing mutex. It has to be closed, or this
    // process would keep the name alive after the other board ends. The mutex is never locked; its
    // existence is the sign.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return nullptr;
    }
    std::wstring name = pipeName(folder);
    // The mutex name is local to the logon session, the pipe name is not; the first-instance flag
    // can still refuse a board of another session.
    const HANDLE pipe = makeInstance(name, true);
    if (pipe == INVALID_HANDLE_VALUE) {
        CloseHandle(mutex);
        return nullptr;
    }
    return std::make_unique<WinBoardCalls>(std::move(name), mutex, pipe, std::move(called));
}

BoardCallResult CallRunningBoard(const QString& folder, std::chrono::milliseconds wait) {
    const std::wstring name = pipeName(folder);
    const ULONGLONG until = GetTickCount64() + ULONGLONG(wait.count());
    HANDLE pipe = INVALID_HANDLE_VALUE;
    for (;;) {
        pipe = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED,
                           nullptr);
        if (pipe != INVALID_HANDLE_VALUE) break;
        if (GetLastError() != ERROR_PIPE_BUSY) return BoardCallResult::NoBoard;
        const ULONGLONG now = GetTickCount64();
        if (now >= until) return BoardCallResult::NoAnswer;
        // The result is not needed, as the next CreateFileW decides. The time is at least 1 ms
        // here, which matters because 0 would select the pipe's default timeout.
        WaitNamedPipeW(name.c_str(), DWORD(until - now));
    }
    // This start came from the user: the running board may take the foreground from it.
    ULONG server = 0;
    if (GetNamedPipeServerProcessId(pipe, &server)) AllowSetForegroundWindow(server);
    char word = 1;
    const ULONGLONG now = GetTickCount64();
    // Both values are unsigned, so a deadline already passed must give 0 and not a huge wrapped
    // wait.
    const DWORD left = now < until ? DWORD(until - now) : 0;
    const bool answered = transfer(pipe, true, word, left) && transfer(pipe, false, word, left);
    CloseHandle(pipe);
    return answered ? BoardCallResult::Answered : BoardCallResult::NoAnswer;
}

}  // namespace core
