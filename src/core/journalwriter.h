#pragma once
// Writes the journal on a thread of its own, so that no press waits for the disk. The newest
// request wins: a record asked for while another is being written replaces any older one
// still waiting, and a removal drops what waits.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "core/journal.h"

namespace core {

class JournalWriter {
public:
    explicit JournalWriter(Text path);
    // Finishes what was asked, then stops.
    ~JournalWriter();

    void write(JournalRecord record);
    void remove();
    // Waits until everything asked so far is done.
    void flush();

    // Writes and removals that failed so far (each is tried again at the next request).
    uint64_t failures() const;

private:
    void ask(std::optional<JournalRecord> record);
    void startThread();
    void run();

    const Text path_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::optional<JournalRecord> record_;
    bool removal_ = false;
    bool stop_ = false;
    uint64_t asked_ = 0, finished_ = 0, failures_ = 0;
    std::thread thread_;
};

}  // namespace core
