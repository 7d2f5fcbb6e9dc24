#pragma once
// Writes the journal on a thread of its own, so that no press waits for the disk. The newest
// request wins: a record asked for while another is being written replaces any older one
// still waiting, and a removal drops what waits.
#include <cstdint>
#include <functional>

#include "core/fileworker.h"
#include "core/journal.h"

namespace core {

class JournalWriter {
public:
    explicit JournalWriter(QString path);

    void write(JournalRecord record);
    void remove();
    // Writes the record beside the journal and removes it again: whether the journal could be
    // written, without touching it.
    void probe(JournalRecord record);
    // Told on the writer's thread after every write, removal or probe whether it succeeded.
    // Set before the first request.
    void onResult(std::function<void(bool ok)> told) { told_ = std::move(told); }
    // Waits until everything asked so far is done.
    void flush() { worker_.flush(); }

    // Writes and removals that failed so far (each is tried again at the next request).
    uint64_t failures() const { return worker_.failures(); }

private:
    bool told(bool ok) const {
        if (told_) told_(ok);
        return ok;
    }
    const QString path_;
    std::function<void(bool)> told_;
    FileWorker worker_;  // last, so that it finishes before the path goes
};

}  // namespace core
