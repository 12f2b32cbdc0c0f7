// An open V4L2 node: a descriptor that closes itself, and the ioctl that every V4L2 call of the
// back end goes through.
#pragma once

#include <string>
#include <utility>

namespace camera::v4l2 {

// Owns one descriptor and closes it when it goes; move-only. Empty when nothing is open.
class NodeDescriptor {
public:
    NodeDescriptor() = default;
    explicit NodeDescriptor(int fd) : fd_(fd) {}
    ~NodeDescriptor() { Close(); }
    NodeDescriptor(NodeDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    NodeDescriptor& operator=(NodeDescriptor&& other) noexcept;
    NodeDescriptor(const NodeDescriptor&) = delete;
    NodeDescriptor& operator=(const NodeDescriptor&) = delete;

    // Opens `devnode` read-write and close-on-exec; empty when it does not open.
    static NodeDescriptor Open(const std::string& devnode);

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Closes the descriptor now (if any); errno stays as the last call left it.
    void Close();

private:
    int fd_ = -1;
};

// ioctl(), made again as long as a signal interrupts it (EINTR): an interrupted call is no
// answer from the camera. Returns what ioctl() returns, with errno.
int Ioctl(int fd, unsigned long request, void* argument);

}  // namespace camera::v4l2
