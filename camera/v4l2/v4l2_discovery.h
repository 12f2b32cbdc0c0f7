// Device discovery of the V4L2 back end: the video4linux nodes that libudev knows, in node
// order, each with the device path and friendly name that the camera search sees.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace camera::v4l2 {

// A /dev/videoN node whose attributes could be read. Whether it is a video capture node is
// decided later, by opening it (IsVideoCaptureNode), so that only the nodes that the search
// reaches are opened.
struct VideoNode {
    unsigned number = 0;                      // N of /dev/videoN
    std::string devnode;                      // the node to open
    std::string devicePath;                   // usb#vid_VVVV&pid_PPPP&mi_II#BUSPORT#/dev/videoN
    std::optional<std::string> friendlyName;  // product, else the node's name; may be absent
};

// All /dev/videoN nodes of subsystem video4linux, by N ascending. Nodes whose attributes
// cannot be read, that have no usable node name, or that libudev cannot resolve are left out.
// Empty when libudev fails.
std::vector<VideoNode> ListVideoNodes();

// True when `devnode` opens read-write and VIDIOC_QUERYCAP reports V4L2_CAP_VIDEO_CAPTURE in
// its device capabilities. The node is closed again.
bool IsVideoCaptureNode(const std::string& devnode);

// Helpers, exposed for tests.

// The value of a USB id attribute (idVendor, idProduct: `digits` = 4; bInterfaceNumber: 2):
// exactly that many hex digits, after one trailing newline; lower-case. Empty otherwise.
std::optional<std::string> NormalizeHexAttribute(const char* value, std::size_t digits);

// The device path of a USB video node, usb#vid_VVVV&pid_PPPP&mi_II#BUSPORT#DEVNODE, from the
// raw sysfs attributes of its USB device and interface (null when absent); empty when one of
// them is missing or malformed.
std::optional<std::string> UsbDevicePath(const char* idVendor, const char* idProduct,
                                         const char* bInterfaceNumber, const char* busPort,
                                         const std::string& devnode);

// The friendly name from the USB device's raw `product` attribute and the node's `name` (null
// when absent): the first that is not empty without its trailing newlines, cleaned with
// CleanFriendlyName; empty when neither is.
std::optional<std::string> FriendlyName(const char* product, const char* nodeName);

// N of a kernel name "videoN" (decimal, no sign, no leading zero but "video0"); empty when the
// name has another form.
std::optional<unsigned> VideoNodeNumber(const char* sysname);

// A friendly name as the window can show it: trailing newlines removed, invalid UTF-8 bytes
// replaced by U+FFFD, control characters (U+0000 to U+001F, U+007F) replaced by spaces, and
// cut to at most kMaxFriendlyName bytes on a character boundary.
constexpr std::size_t kMaxFriendlyName = 255;
std::string CleanFriendlyName(const std::string& raw);

}  // namespace camera::v4l2
