#pragma once
// Failures end the guarded group they happen in; outside every group they reach
// the application's standard error box. Messages are cp936 bytes.
#include <QString>
#include <exception>
#include <string>
#include <utility>

#include "core/ansi.h"

namespace core {

class Failure : public std::exception {
public:
    explicit Failure(std::string ansiMessage) : message_(std::move(ansiMessage)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
};

// A text that is not a whole number ("'%s' is not a valid integer value").
class ConversionError : public Failure {
public:
    using Failure::Failure;
};

// A file that cannot be written ("Unable to write to %s").
class WriteError : public Failure {
public:
    using Failure::Failure;
};

// The path in the message as cp936, '?' for a character it lacks.
[[noreturn]] inline void FailWrite(const QString& path) {
    throw WriteError("Unable to write to " + toAnsi(path));
}

// Runs a guarded group: the first failure ends it, what it did stays.
// Returns whether the group ran to its end.
template <class F>
bool guarded(F&& group) {
    try {
        group();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace core
