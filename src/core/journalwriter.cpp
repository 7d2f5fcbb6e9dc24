/*
 * Turns each request into a job for the worker, which builds the bytes, changes the file and
 * passes the outcome to told(). Each job owns its record.
 */
#include "core/journalwriter.h"

#include <utility>

#include "core/ansi.h"
#include "core/durable.h"
#include "core/replacefile.h"

namespace core {

JournalWriter::JournalWriter(QString path) : path_(std::move(path)) {}

void JournalWriter::write(JournalRecord record) {
    worker_.post(
        [this, record = std::move(record)] { return told(ReplaceFile(path_, JournalBytes(record))); }, true);
}

// Succeeds only if both steps do; a failed write skips the removal.
void JournalWriter::probe(JournalRecord record) {
    worker_.post([this, record = std::move(record)] {
        const QString probePath = path_ + ".probe";
        return told(ReplaceFile(probePath, JournalBytes(record)) && RemoveFileDurably(probePath));
    });
}

void JournalWriter::remove() {
    worker_.post([this] { return told(RemoveFileDurably(path_)); }, true);
}

}  // namespace core
