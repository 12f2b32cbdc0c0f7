// Counts the file and device system calls that the calling thread makes through libc while a
// SyscallCount is alive, by interposing the libc functions in the benchmark program itself.
#pragma once

#include <cstdint>

namespace bench {

struct SyscallTally {
    int64_t deviceOpens = 0;  // opens of /dev paths
    int64_t fileOpens = 0;    // opens of files and directories elsewhere (sysfs, udev database)
    int64_t ioctls = 0;
    int64_t reads = 0;  // read() and fread() calls
    int64_t closes = 0;
    int64_t lookups = 0;  // stat, access and readlink calls: file system look-ups

    int64_t Total() const { return deviceOpens + fileOpens + ioctls + reads + closes + lookups; }
};

// Counting is per thread, so the emulation's own worker thread does not count.
class SyscallCount {
public:
    SyscallCount();
    ~SyscallCount();
    SyscallCount(const SyscallCount&) = delete;
    SyscallCount& operator=(const SyscallCount&) = delete;
    const SyscallTally& tally() const;
};

}  // namespace bench
