// CPU time of another process, read from /proc: what the probes measure the panel by.
#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <fstream>
#include <string>

// CPU time of every thread of a process so far, in nanoseconds (scheduler accounting, which
// is exact, unlike the tick-based utime and stime).
inline long long CpuNs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    long long total = 0;
    if (DIR* dir = opendir(tasks.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
            long long ns = 0;
            if (schedstat >> ns)
                total += ns;
        }
        closedir(dir);
    }
    return total;
}
