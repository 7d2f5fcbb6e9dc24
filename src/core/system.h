#pragma once
// Facts and services of the operating system.
#include <QDateTime>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace core {

// The folder of the running executable, ending with "/".
QString ExecutableFolder();
// The full path of the running executable.
QString ExecutablePath();

// Starts a program by its full path, no shell in between, in the current folder of this
// process. Returns whether it started.
bool StartProgram(const QString& program);
// Tests may take the place of StartProgram; an empty function restores it.
void SetProgramStarterForTesting(std::function<bool(const QString&)> starter);

// Why the file at `path` cannot be opened for reading, in the system's words in Chinese (as a
// Chinese Windows says them: "系统找不到指定的文件。").
QString OpenFailureText(const QString& path);
// The system's error of the call that failed last on this thread (errno, GetLastError), in
// Chinese.
QString LastSystemErrorText();

// The user's desktop folder, or nothing when the system names none. On X11 desktops it is
// made when it does not exist yet.
std::optional<QString> DesktopFolder();

// The local clock; tests may fix it.
QDateTime LocalNow();
void SetClockForTesting(std::function<QDateTime()> clock);

// The monotonic clock, which no change of the local clock moves; tests may fix it.
std::chrono::nanoseconds MonotonicNow();
void SetMonotonicClockForTesting(std::function<std::chrono::nanoseconds()> clock);

}  // namespace core

namespace core {
// Ends the application at once: every event loop returns and no window is asked to close.
void EndApplication();
// Tests may take the place of EndApplication; an empty function restores it.
void SetEndApplicationForTesting(std::function<void()> end);
}  // namespace core
