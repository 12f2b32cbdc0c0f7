// The V4L2 back end's descriptor and ioctl (see v4l2_node.h).
#include "v4l2_node.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace camera::v4l2 {

NodeDescriptor& NodeDescriptor::operator=(NodeDescriptor&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

NodeDescriptor NodeDescriptor::Open(const std::string& devnode) {
    return NodeDescriptor(::open(devnode.c_str(), O_RDWR | O_CLOEXEC));
}

void NodeDescriptor::Close() {
    if (fd_ < 0) {
        return;
    }
    // Closed on the way out of a failed call, it must not hide that call's errno.
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    errno = error;
}

int Ioctl(int fd, unsigned long request, void* argument) {
    int result;
    do {
        result = ::ioctl(fd, request, argument);
    } while (result < 0 && errno == EINTR);
    return result;
}

}  // namespace camera::v4l2
