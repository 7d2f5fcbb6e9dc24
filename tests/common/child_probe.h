#pragma once
// Runs a piece of work in a forked child and reports how far its memory grew: the peak of its
// address space (what it tried to allocate) and of its resident set (what it touched), and the
// CPU time the work took.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include "cpu_clock.h"

namespace probe {

struct Growth {
    long long addressKb = -1;   // VmPeak after minus VmSize before
    long long residentKb = -1;  // VmHWM after minus VmRSS before
    int result = -1;            // what the work returned; -1 when the child died
    double cpuMs = -1;          // the child's CPU time, its threads included
};

inline long long statusKb(const char* field) {
    FILE* file = std::fopen("/proc/self/status", "r");
    if (!file) return -1;
    char line[256];
    long long value = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, file))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
            value = std::atoll(line + length + 1);
    std::fclose(file);
    return value;
}

inline Growth inChild(const std::function<int()>& work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        Growth growth;
        const long long size = statusKb("VmSize"), rss = statusKb("VmRSS");
        const double cpu = cpuclock::processMs();
        growth.result = work();
        growth.cpuMs = cpuclock::processMs() - cpu;
        growth.addressKb = statusKb("VmPeak") - size;
        growth.residentKb = statusKb("VmHWM") - rss;
        const ssize_t written = write(pipeEnds[1], &growth, sizeof growth);
        _exit(written == ssize_t(sizeof growth) ? 0 : 1);
    }
    close(pipeEnds[1]);
    Growth growth;
    const ssize_t got = read(pipeEnds[0], &growth, sizeof growth);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != ssize_t(sizeof growth) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return growth;
}

}  // namespace probe
