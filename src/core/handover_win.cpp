/*
 * Carries the hand-off over two anonymous pipes, one for the bytes and one for the byte back,
 * because closing a pipe's writing end is what marks the end of the data. The new process inherits
 * one end of each and finds their handle values on its command line. The saving side writes and
 * waits on its own thread, while the new side reads everything in TakeHandOff and answers through
 * tellDrawn.
 */
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <mutex>
#include <vector>

#include "core/handover.h"

namespace core {
namespace {

constexpr std::string_view kArgument = "--handover=";

class WinSuccessor : public Successor {
public:
    WinSuccessor(HANDLE data, HANDLE ready, HANDLE process, std::string bytes, SuccessorDone done)
        : data_(data), ready_(ready), process_(process), bytes_(std::move(bytes)), done_(std::move(done)) {
        thread_ = CreateThread(nullptr, 0, &WinSuccessor::start, this, 0, nullptr);
        // Without a thread nothing would ever report, so done is called here, before the
        // constructor returns.
        if (!thread_) finish(false);
    }
    ~WinSuccessor() override {
        {
            // Set before the waiting calls are cancelled, so that their errors are not reported as
            // the new instance's end.
            std::lock_guard lock(mutex_);
            cancelled_ = true;
        }
        if (thread_) {
            // A write or a read still waiting ends with an error.
            while (WaitForSingleObject(thread_, 50) == WAIT_TIMEOUT) CancelSynchronousIo(thread_);
            CloseHandle(thread_);
        }
        // Still open only when the thread never started; run closes it and sets it to null.
        if (data_) CloseHandle(data_);
        CloseHandle(ready_);
        CloseHandle(process_);
    }

private:
    static DWORD WINAPI start(void* self) {
        static_cast<WinSuccessor*>(self)->run();
        return 0;
    }
    void run() {
        std::string_view rest = bytes_;
        while (!rest.empty()) {
            DWORD n = 0;
            // At most 65536 bytes a call, which also keeps the size within a DWORD. The call fails
            // once the new instance has closed its end.
            if (!WriteFile(data_, rest.data(), DWORD(std::min<size_t>(rest.size(), 1 << 16)), &n, nullptr) || n == 0)
                break;
            rest.remove_prefix(n);
        }
        // Tells the reader that the bytes are complete; left open, its ReadFile loop would wait
        // for more.
        CloseHandle(data_);
        data_ = nullptr;
        char word = 0;
        DWORD n = 0;
        // The read fails when the new instance ends without writing, as its writing end closes
        // with the process.
        finish(ReadFile(ready_, &word, 1, &n, nullptr) && n == 1);
    }
    void finish(bool drawn) {
        // Held while done_ runs: the destructor waits for a call in progress and lets none begin
        // later. done_ must not destroy this object, which would lock the same mutex again.
        std::lock_guard lock(mutex_);
        if (!cancelled_) done_(drawn);
    }

    HANDLE data_, ready_, process_;
    HANDLE thread_ = nullptr;
    const std::string bytes_;
    SuccessorDone done_;
    std::mutex mutex_;
    bool cancelled_ = false;
};

class WinPredecessor : public Predecessor {
public:
    WinPredecessor(HANDLE ready, std::string bytes) : ready_(ready) { bytes_ = std::move(bytes); }
    ~WinPredecessor() override {
        if (ready_) CloseHandle(ready_);
    }
    void tellDrawn() override {
        if (!ready_) return;
        const char word = 1;
        DWORD n = 0;
        WriteFile(ready_, &word, 1, &n, nullptr);
        CloseHandle(ready_);
        // Makes a second call do nothing and leaves the destructor no handle to close.
        ready_ = nullptr;
    }

private:
    HANDLE ready_;
};

// Keeps a path with spaces one argument. Nothing needs escaping, since a Windows file name cannot
// hold a quotation mark.
std::wstring quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

}  // namespace

std::unique_ptr<Successor> StartSuccessorOnSystem(const QString& program, std::string bytes, SuccessorDone done) {
    // Makes all four pipe ends inheritable; the two that stay here lose that again below.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE dataRead = nullptr, dataWrite = nullptr, readyRead = nullptr, readyWrite = nullptr;
    if (!CreatePipe(&dataRead, &dataWrite, &inherit, 1 << 16)) return nullptr;
    if (!CreatePipe(&readyRead, &readyWrite, &inherit, 0)) {
        CloseHandle(dataRead);
        CloseHandle(dataWrite);
        return nullptr;
    }
    // Only the new instance's ends go across, and only to it.
    SetHandleInformation(dataWrite, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(readyRead, HANDLE_FLAG_INHERIT, 0);
    // CreateProcessW is told to inherit handles, and this list narrows that to these two. The
    // array must live until the attribute list is deleted, as the list only points to it.
    HANDLE handed[] = {dataRead, readyWrite};
    SIZE_T size = 0;
    // This first call is expected to fail; it only reports the size the list needs.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> list(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list.data());
    bool ok = InitializeProcThreadAttributeList(attributes, 1, 0, &size) &&
              UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handed, sizeof handed,
                                        nullptr, nullptr);
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = attributes;
    const std::wstring path = QString(program).replace(u'/', u'\\').toStdWString();
    // An inherited handle has the same value in the new process, so plain numbers are enough: 292
    // and 300 give "--handover=292,300".
    std::wstring commandLine = quoted(path) + L" " + std::wstring(kArgument.begin(), kArgument.end()) +
                               std::to_wstring(reinterpret_cast<uintptr_t>(dataRead)) + L"," +
                               std::to_wstring(reinterpret_cast<uintptr_t>(readyWrite));
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into its command line, hence the mutable data(). The path given
    // apart from it means no search for the program.
    ok = ok && CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                              EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr, &startup.StartupInfo, &process);
    if (attributes && size) DeleteProcThreadAttributeList(attributes);
    // The new process has its own copies by now. Were readyWrite kept here, the wait for the byte
    // would not end when that process does.
    CloseHandle(dataRead);
    CloseHandle(readyWrite);
    // Both failures, of the list and of the start, end here, with the two remaining pipe ends
    // still to be closed.
    if (!ok) {
        CloseHandle(dataWrite);
        CloseHandle(readyRead);
        return nullptr;
    }
    CloseHandle(process.hThread);
    return std::make_unique<WinSuccessor>(dataWrite, readyRead, process.hProcess, std::move(bytes), std::move(done));
}

std::unique_ptr<Predecessor> TakeHandOff(int& argc, char** argv) {
    const char* value = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, kArgument.size()) != kArgument) continue;
        value = argv[i] + kArgument.size();
        // Also moves down the null pointer that ends argv.
        for (int j = i; j < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        break;
    }
    if (!value) return nullptr;
    char* end = nullptr;
    HANDLE data = reinterpret_cast<HANDLE>(uintptr_t(std::strtoull(value, &end, 10)));
    // The first number must stop at the comma that parts the two handles.
    if (!end || *end != ',') return nullptr;
    HANDLE ready = reinterpret_cast<HANDLE>(uintptr_t(std::strtoull(end + 1, nullptr, 10)));
    // A mistyped or stale argument is turned away unless both values name pipes in this process.
    if (GetFileType(data) != FILE_TYPE_PIPE || GetFileType(ready) != FILE_TYPE_PIPE) return nullptr;
    // Were a process started later to inherit this end, the saving side would not see the pipe
    // close when this instance ends.
    SetHandleInformation(ready, HANDLE_FLAG_INHERIT, 0);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        DWORD n = 0;
        // ReadFile fails once the saving side has closed its end and the pipe is drained, so a
        // failure is the usual way out.
        if (!ReadFile(data, buffer, sizeof buffer, &n, nullptr) || n == 0) break;
        bytes.append(buffer, n);
        if (bytes.size() > kHandOffMaxBytes) {
            // Too long to be a hand-off: the empty bytes are refused by ReadHandOff, while the way
            // back stays open.
            bytes.clear();
            break;
        }
    }
    CloseHandle(data);
    return std::make_unique<WinPredecessor>(ready, std::move(bytes));
}

}  // namespace core
