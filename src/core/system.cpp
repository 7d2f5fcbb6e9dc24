/*
 * Wraps the program's paths, start, end and clocks, with a replaceable function in front of start,
 * end and clocks. An empty function selects the real service.
 */
#include "core/system.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace core {
namespace {
// Plain variables without a lock: set them while no other thread uses these services.
std::function<QDateTime()> g_clock;
std::function<bool(const QString&)> g_starter;
std::function<void()> g_end;
}

QString ExecutableFolder() {
    QString dir = QCoreApplication::applicationDirPath();
    // A root folder already ends with a slash and must not get a second.
    if (!dir.endsWith(u'/')) dir += u'/';
    return dir;
}

QString ExecutablePath() { return QCoreApplication::applicationFilePath(); }

bool StartProgram(const QString& program) {
    if (g_starter) return g_starter(program);
    // The new instance runs where this one runs: relative paths in the settings count from
    // the current folder.
    return QProcess::startDetached(program, QStringList{}, QDir::currentPath());
}

QDateTime LocalNow() { return g_clock ? g_clock() : QDateTime::currentDateTime(); }

void SetClockForTesting(std::function<QDateTime()> clock) { g_clock = std::move(clock); }

namespace {
std::function<std::chrono::nanoseconds()> g_monotonic;
}

std::chrono::nanoseconds MonotonicNow() {
    if (g_monotonic) return g_monotonic();
    // The starting point of this clock is unspecified, so only differences between two readings
    // mean anything.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

void SetMonotonicClockForTesting(std::function<std::chrono::nanoseconds()> clock) { g_monotonic = std::move(clock); }

}  // namespace core

namespace core {
void EndApplication() {
    if (g_end) return g_end();
    // Takes effect only while an event loop runs.
    QCoreApplication::exit(0);
}
void SetEndApplicationForTesting(std::function<void()> end) { g_end = std::move(end); }
void SetProgramStarterForTesting(std::function<bool(const QString&)> starter) {
    g_starter = std::move(starter);
}
}  // namespace core
