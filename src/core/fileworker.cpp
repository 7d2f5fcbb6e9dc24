/*
 * Runs posted jobs on one background thread. The queue and the counters are shared under mutex_: a
 * job raises asked_ when queued and finished_ once run or dropped, and flush waits until the two
 * are equal.
 */
#include "core/fileworker.h"

#include <utility>

namespace core {

FileWorker::~FileWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void FileWorker::post(Job job, bool replacesWaiting) {
    {
        std::lock_guard lock(mutex_);
        if (replacesWaiting) {
            // What is dropped counts as done.
            finished_ += jobs_.size();
            jobs_.clear();
        }
        jobs_.push_back(std::move(job));
        // With one job running and two waiting, a replacing post leaves finished_ at 2 and asked_
        // at 4, so flush still waits for two jobs.
        ++asked_;
        // A worker that is never asked anything starts no thread.
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void FileWorker::flush() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return finished_ == asked_; });
}

uint64_t FileWorker::failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

void FileWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping with nothing left
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        const bool ok = job();
        // Frees what the job captured before it counts as finished, and outside the lock.
        job = nullptr;
        lock.lock();
        if (!ok) ++failures_;
        ++finished_;
        done_.notify_all();
    }
}

}  // namespace core
