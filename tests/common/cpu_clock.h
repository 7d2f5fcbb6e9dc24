#pragma once
// CPU time, which a busy machine does not stretch as it stretches the time on the wall: a
// limit on it holds a piece of work to its cost however many other processes share the cores.
#include <ctime>

namespace cpuclock {

inline double msOf(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The calling thread's: what a handler on the GUI thread cost, without any wait.
inline double threadMs() { return msOf(CLOCK_THREAD_CPUTIME_ID); }
// The whole process's, its helper threads included.
inline double processMs() { return msOf(CLOCK_PROCESS_CPUTIME_ID); }

}  // namespace cpuclock
