#pragma once
// A thread of its own for a file's writes, so that no press waits for the disk. Jobs run one
// at a time in the order they were asked; the thread starts with the first job.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace core {

class FileWorker {
public:
    // Returns false when it failed.
    using Job = std::function<bool()>;

    FileWorker() = default;
    // Finishes what was asked, then stops.
    ~FileWorker();
    FileWorker(const FileWorker&) = delete;
    FileWorker& operator=(const FileWorker&) = delete;

    // With `replacesWaiting`, the jobs asked before that have not started yet are dropped.
    void post(Job job, bool replacesWaiting = false);
    // Waits until everything asked so far is done.
    void flush();
    // Jobs that failed so far.
    uint64_t failures() const;

private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Job> jobs_;
    bool stop_ = false;
    uint64_t asked_ = 0, finished_ = 0, failures_ = 0;
    std::thread thread_;
};

}  // namespace core
