// The open() and ioctl() wrappers that record and fail the camera code's ioctls.
#include "ioctl_faults.h"

#include <cerrno>
#include <cstdarg>
#include <map>

#include <fcntl.h>
#include <linux/videodev2.h>

#include "recording_platform.h"

// With the linker's --wrap option, these names resolve to the real libc open and ioctl.
extern "C" int __real_open(const char* path, int flags, ...);
extern "C" int __real_ioctl(int fd, unsigned long request, ...);

namespace reliability {
namespace {

// State shared by the wrappers: records grows by one per wrapped ioctl, and failing is a 1-based
// index into it, with 0 meaning no call fails.
std::vector<IoctlRecord> records;
std::map<int, std::string> devnodes;  // descriptor -> node it was opened on
int failing = 0;
int failingError = 0;

// Reads the control id out of the argument structure for the three control requests; any other
// request is recorded with 0.
unsigned ControlOf(unsigned long request, void* argument) {
    if (request == VIDIOC_QUERYCTRL)
        return static_cast<v4l2_queryctrl*>(argument)->id;
    if (request == VIDIOC_G_CTRL || request == VIDIOC_S_CTRL) {
        return static_cast<v4l2_control*>(argument)->id;
    }
    return 0;
}

}  // namespace

const std::vector<IoctlRecord>& Ioctls() {
    return records;
}

// devnodes is not cleared, so descriptors opened before a reset keep their node names.
void ResetIoctls(int failAt, int error) {
    records.clear();
    failing = failAt;
    failingError = error;
}

std::string RequestName(unsigned long request) {
    switch (request) {
        case VIDIOC_QUERYCAP:
            return "VIDIOC_QUERYCAP";
        case VIDIOC_QUERYCTRL:
            return "VIDIOC_QUERYCTRL";
        case VIDIOC_G_CTRL:
            return "VIDIOC_G_CTRL";
        case VIDIOC_S_CTRL:
            return "VIDIOC_S_CTRL";
        default:
            // Any other request falls back to "ioctl " followed by its decimal number.
            return "ioctl " + std::to_string(request);
    }
}

}  // namespace reliability

using namespace reliability;

extern "C" int __wrap_open(const char* path, int flags, ...) {
    mode_t mode = 0;
    // The mode argument is only present when O_CREAT or O_TMPFILE is set, so it is read only then.
    if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    const int fd = __real_open(path, flags, mode);
    if (fd >= 0) {
        // A descriptor number reused after a close overwrites the older entry.
        devnodes[fd] = path;
    }
    return fd;
}

extern "C" int __wrap_ioctl(int fd, unsigned long request, ...) {
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    // The call is recorded before the failure decision, so the failed call is counted;
    // devnodes[fd] inserts an empty name for a descriptor not opened through __wrap_open.
    records.push_back({request, ControlOf(request, argument), devnodes[fd],
                       recording::RecordingPlatform::Current()});
    // For example, ResetIoctls(3, EIO) makes the third ioctl return -1 with errno set to EIO
    // without reaching the device, while later calls pass through.
    if (failing != 0 && static_cast<int>(records.size()) == failing) {
        errno = failingError;
        return -1;
    }
    return __real_ioctl(fd, request, argument);
}
