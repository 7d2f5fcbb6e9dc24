#include "core/journalwriter.h"

#include <utility>

#include "core/durable.h"

namespace core {

JournalWriter::JournalWriter(Text path) : path_(std::move(path)) {}

void JournalWriter::write(JournalRecord record) {
    worker_.post([this, record = std::move(record)] { return ReplaceFileDurably(path_, JournalBytes(record)); },
                 true);
}

void JournalWriter::remove() {
    worker_.post([this] { return RemoveFileDurably(path_); }, true);
}

}  // namespace core
