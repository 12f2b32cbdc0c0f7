// The interposed libc functions behind SyscallCount: each counts its call and goes on to the
// next definition (the device emulation, then libc).
//
// The program is linked with its symbols exported, so that libudev's and the camera layer's calls
// land here first. No libc header that declares them is included, so the definitions can take
// the plain argument lists.
#include "syscall_counter.h"

#include <dlfcn.h>
#include <sys/types.h>

#include <cstdarg>
#include <cstring>

namespace bench {
namespace {

// The tally of the calling thread only; null means nothing is counted. Each SyscallCount
// constructor sets it for the thread that constructs it, so calls made on other threads leave
// every count unchanged.
thread_local SyscallTally* active = nullptr;

constexpr int kCreate = 0100;        // O_CREAT
constexpr int kTmpFile = 020200000;  // O_TMPFILE

template <typename Function>
Function Next(const char* name) {
    // RTLD_NEXT finds the next definition after this one in lookup order. Each wrapper keeps the
    // result in a function-local static, so the lookup runs once, on that wrapper's first call.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void CountOpen(const char* path) {
    if (!active)
        return;
    // The path's prefix alone decides: "/dev/video0" counts as a device open, while
    // "/sys/class/video4linux" or a null path counts as a file open.
    if (path && std::strncmp(path, "/dev/", 5) == 0) {
        ++active->deviceOpens;
    } else {
        ++active->fileOpens;
    }
}

// A pointer to a member lets one helper increment whichever field the wrapper names.
void Count(int64_t SyscallTally::*counter) {
    if (active)
        ++(active->*counter);
}

mode_t ModeArgument(int flags, va_list list) {
    // A mode argument is read only when one was passed: when kCreate is set, or when every bit of
    // kTmpFile is present (one bit alone is not enough). Otherwise 0 is forwarded, and no variadic
    // argument is read that the caller did not pass.
    return (flags & kCreate) || (flags & kTmpFile) == kTmpFile ? va_arg(list, mode_t) : 0;
}

}  // namespace

SyscallCount::SyscallCount() {
    // Starts a zeroed tally for this thread. Calls made before construction are never counted.
    active = new SyscallTally;
}
SyscallCount::~SyscallCount() {
    // Counting stops here, and a reference that tally() returned no longer refers to a live tally.
    delete active;
    active = nullptr;
}
const SyscallTally& SyscallCount::tally() const {
    // Returns the live counts, so each read sees every call made so far.
    return *active;
}

}  // namespace bench

using bench::Count;
using bench::CountOpen;
using bench::Next;
using bench::SyscallTally;

// These stay incomplete types. The wrappers only pass pointers to them on, so no layout is needed.
struct stat;
struct stat64;
struct statx;
struct statfs64;
struct __dirstream;
struct _IO_FILE;

extern "C" {

int open(const char* path, int flags, ...) {
    va_list list;
    va_start(list, flags);
    const mode_t mode = bench::ModeArgument(flags, list);
    va_end(list);
    // The call is counted before it is forwarded, so an open that fails still counts.
    CountOpen(path);
    static auto next = Next<int (*)(const char*, int, ...)>("open");
    return next(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list list;
    va_start(list, flags);
    const mode_t mode = bench::ModeArgument(flags, list);
    va_end(list);
    CountOpen(path);
    static auto next = Next<int (*)(const char*, int, ...)>("open64");
    return next(path, flags, mode);
}

int openat(int directory, const char* path, int flags, ...) {
    va_list list;
    va_start(list, flags);
    const mode_t mode = bench::ModeArgument(flags, list);
    va_end(list);
    // Only the path is inspected. A relative path opened against a /dev directory descriptor
    // therefore counts as a file open.
    CountOpen(path);
    static auto next = Next<int (*)(int, const char*, int, ...)>("openat");
    return next(directory, path, flags, mode);
}

int openat64(int directory, const char* path, int flags, ...) {
    va_list list;
    va_start(list, flags);
    const mode_t mode = bench::ModeArgument(flags, list);
    va_end(list);
    CountOpen(path);
    static auto next = Next<int (*)(int, const char*, int, ...)>("openat64");
    return next(directory, path, flags, mode);
}

_IO_FILE* fopen(const char* path, const char* mode) {
    CountOpen(path);
    static auto next = Next<_IO_FILE* (*)(const char*, const char*)>("fopen");
    return next(path, mode);
}

_IO_FILE* fopen64(const char* path, const char* mode) {
    CountOpen(path);
    static auto next = Next<_IO_FILE* (*)(const char*, const char*)>("fopen64");
    return next(path, mode);
}

__dirstream* opendir(const char* path) {
    CountOpen(path);
    static auto next = Next<__dirstream* (*)(const char*)>("opendir");
    return next(path);
}

int ioctl(int fd, unsigned long request, ...) {
    va_list list;
    va_start(list, request);
    // One pointer-sized argument is taken and forwarded whatever the request, and every request
    // counts as one ioctl.
    void* argument = va_arg(list, void*);
    va_end(list);
    Count(&SyscallTally::ioctls);
    static auto next = Next<int (*)(int, unsigned long, ...)>("ioctl");
    return next(fd, request, argument);
}

ssize_t read(int fd, void* buffer, size_t size) {
    // read() and fread() share the reads field, so one fread adds one to it however many bytes it
    // reads.
    Count(&SyscallTally::reads);
    static auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
    return next(fd, buffer, size);
}

size_t fread(void* buffer, size_t size, size_t count, _IO_FILE* file) {
    Count(&SyscallTally::reads);
    static auto next = Next<size_t (*)(void*, size_t, size_t, _IO_FILE*)>("fread");
    return next(buffer, size, count, file);
}

int close(int fd) {
    Count(&SyscallTally::closes);
    static auto next = Next<int (*)(int)>("close");
    return next(fd);
}

// The parameter list is used twice: as the wrapper's signature and, inside Next, as the function
// type. #name gives the symbol string that is looked up.
#define LOOKUP(result, name, parameters, arguments)           \
    result name parameters {                                  \
        Count(&SyscallTally::lookups);                        \
        static auto next = Next<result(*) parameters>(#name); \
        return next arguments;                                \
    }

// Each variant below, fstat64 included even though it takes a descriptor, increments lookups once
// per call.
LOOKUP(int, access, (const char* path, int mode), (path, mode))
LOOKUP(int, faccessat, (int directory, const char* path, int mode, int flags),
       (directory, path, mode, flags))
LOOKUP(int, stat, (const char* path, struct stat* buffer), (path, buffer))
LOOKUP(int, stat64, (const char* path, struct stat64* buffer), (path, buffer))
LOOKUP(int, lstat, (const char* path, struct stat* buffer), (path, buffer))
LOOKUP(int, lstat64, (const char* path, struct stat64* buffer), (path, buffer))
LOOKUP(int, fstat64, (int fd, struct stat64* buffer), (fd, buffer))
LOOKUP(int, fstatat64, (int directory, const char* path, struct stat64* buffer, int flags),
       (directory, path, buffer, flags))
LOOKUP(int, statx,
       (int directory, const char* path, int flags, unsigned int mask, struct statx* buffer),
       (directory, path, flags, mask, buffer))
LOOKUP(int, statfs64, (const char* path, struct statfs64* buffer), (path, buffer))
LOOKUP(ssize_t, readlink, (const char* path, char* buffer, size_t size), (path, buffer, size))
LOOKUP(ssize_t, readlinkat, (int directory, const char* path, char* buffer, size_t size),
       (directory, path, buffer, size))

}  // extern "C"
