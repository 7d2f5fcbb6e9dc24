#include "core/journalwriter.h"

#include <utility>

#include "core/durable.h"

namespace core {

JournalWriter::JournalWriter(Text path) : path_(std::move(path)) {}

JournalWriter::~JournalWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

// The thread starts with the first request: a board whose scores never change starts none.
void JournalWriter::startThread() {
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
}

void JournalWriter::write(JournalRecord record) { ask(std::move(record)); }

void JournalWriter::remove() { ask(std::nullopt); }

// A record to write, or none for a removal; it replaces whatever still waits.
void JournalWriter::ask(std::optional<JournalRecord> record) {
    {
        std::lock_guard lock(mutex_);
        record_ = std::move(record);
        removal_ = !record_;
        ++asked_;
        startThread();
    }
    wake_.notify_one();
}

void JournalWriter::flush() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return finished_ == asked_; });
}

uint64_t JournalWriter::failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

void JournalWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || record_ || removal_; });
        if (!record_ && !removal_) return;  // stopping with nothing left
        const uint64_t upTo = asked_;
        std::optional<JournalRecord> record = std::exchange(record_, std::nullopt);
        const bool removal = std::exchange(removal_, false);
        lock.unlock();
        bool ok = true;
        if (record) ok = ReplaceFileDurably(path_, JournalBytes(*record));
        else if (removal) ok = RemoveFileDurably(path_);
        lock.lock();
        if (!ok) ++failures_;
        finished_ = upTo;
        done_.notify_all();
    }
}

}  // namespace core
