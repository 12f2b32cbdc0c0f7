// LD_PRELOAD shim for the start-up comparison: libv4l2 reaches the kernel through raw syscall(),
// which the device emulation never sees, so file and ioctl system calls go back to libc here.
//
// Sound-node probes are answered here too: the emulation keeps a slot for every failed open of a
// /dev path and aborts after 50, and ALSA and OSS probe dozens of sound nodes this machine lacks.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace {

using SyscallFunction = long (*)(long, ...);

SyscallFunction RealSyscall() {
    static SyscallFunction real = reinterpret_cast<SyscallFunction>(dlsym(RTLD_NEXT, "syscall"));
    return real;
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// A sound device node that does not exist: the kernel's answer is given without the emulation.
bool IsMissingSoundNode(const char* path) {
    static const char* const kSoundNodes[] = {"/dev/snd/",  "/dev/aload", "/dev/dsp",
                                              "/dev/mixer", "/dev/audio", "/dev/sequencer",
                                              "/dev/midi"};
    if (!path)
        return false;
    for (const char* prefix : kSoundNodes) {
        if (std::strncmp(path, prefix, std::strlen(prefix)) == 0)
            return ::access(path, F_OK) != 0;
    }
    return false;
}

mode_t ModeArgument(int flags, va_list list) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(list, mode_t) : 0;
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
    va_list list;
    va_start(list, flags);
    const mode_t mode = ModeArgument(flags, list);
    va_end(list);
    if (IsMissingSoundNode(path)) {
        errno = ENOENT;
        return -1;
    }
    static auto next = Next<int (*)(const char*, int, ...)>("open");
    return next(path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
    va_list list;
    va_start(list, flags);
    const mode_t mode = ModeArgument(flags, list);
    va_end(list);
    if (IsMissingSoundNode(path)) {
        errno = ENOENT;
        return -1;
    }
    static auto next = Next<int (*)(const char*, int, ...)>("open64");
    return next(path, flags, mode);
}

// The libc functions named here are the ones the emulation wraps; every other system call goes
// to the kernel unchanged.
extern "C" long syscall(long number, ...) {
    va_list list;
    va_start(list, number);
    long a[6];
    for (long& argument : a)
        argument = va_arg(list, long);
    va_end(list);
    switch (number) {
        case SYS_ioctl:
            return ::ioctl(static_cast<int>(a[0]), static_cast<unsigned long>(a[1]),
                           reinterpret_cast<void*>(a[2]));
        case SYS_openat:
            // The emulation connects a device node to its ioctl handler only in open().
            if (static_cast<int>(a[0]) == AT_FDCWD) {
                return ::open(reinterpret_cast<const char*>(a[1]), static_cast<int>(a[2]),
                              static_cast<mode_t>(a[3]));
            }
            return ::openat(static_cast<int>(a[0]), reinterpret_cast<const char*>(a[1]),
                            static_cast<int>(a[2]), static_cast<mode_t>(a[3]));
        case SYS_open:
            return ::open(reinterpret_cast<const char*>(a[0]), static_cast<int>(a[1]),
                          static_cast<mode_t>(a[2]));
        case SYS_close:
            return ::close(static_cast<int>(a[0]));
        case SYS_read:
            return ::read(static_cast<int>(a[0]), reinterpret_cast<void*>(a[1]),
                          static_cast<size_t>(a[2]));
        case SYS_write:
            return ::write(static_cast<int>(a[0]), reinterpret_cast<const void*>(a[1]),
                           static_cast<size_t>(a[2]));
        default:
            return RealSyscall()(number, a[0], a[1], a[2], a[3], a[4], a[5]);
    }
}
