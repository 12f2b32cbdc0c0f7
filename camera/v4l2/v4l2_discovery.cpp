// Device discovery of the V4L2 back end (docs/design.md, "Linux: how the camera is reached").
#include "v4l2_discovery.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>

#include <libudev.h>
#include <linux/videodev2.h>

#include "v4l2_node.h"

namespace camera::v4l2 {
namespace {

// One deleter with an overload per libudev object type, so that UdevPtr<T> drops its reference
// with the matching unref call whatever T is.
struct UdevDeleter {
    void operator()(udev* context) const { udev_unref(context); }
    void operator()(udev_enumerate* enumeration) const { udev_enumerate_unref(enumeration); }
    void operator()(udev_device* device) const { udev_device_unref(device); }
};
template <typename T>
using UdevPtr = std::unique_ptr<T, UdevDeleter>;

// Strips every trailing '\n' and '\r', so "Cam\r\n" becomes "Cam"; a string made only of newlines
// becomes empty, which FriendlyName treats like an absent attribute.
std::string WithoutTrailingNewlines(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// Takes its argument by value and lowercases each byte; it is reached only after every byte has
// been checked as a hex digit, so "046D" becomes "046d".
std::string HexDigits(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Length of the valid UTF-8 sequence at `text[i]`, or 0 when it is not one.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length;
    // Lead bytes 0x80 to 0xC1 and 0xF5 to 0xFF fall to the final else and give 0. The narrowed
    // second-byte ranges reject overlong forms (E0, F0), surrogates (ED) and code points above
    // U+10FFFF (F4); for example "\xE0\x80\x80" gives 0 because 0x80 is below 0xA0.
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid, so CleanFriendlyName replaces
    // only its lead byte and carries on at the next byte.
    if (i + length > text.size()) {
        return 0;
    }
    if (byte(i + 1) < low || byte(i + 1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// Fills in the device path and friendly name of a node; false when its attributes cannot be
// read (the node is then passed over).
bool DescribeNode(udev_device* node, VideoNode* out) {
    // A node with a USB device above it gets a usb# path and may use the USB product name. Any
    // other node gets platform#PARENT#DEVNODE and only its own name attribute.
    udev_device* usbDevice =
        udev_device_get_parent_with_subsystem_devtype(node, "usb", "usb_device");
    const char* product = nullptr;
    if (usbDevice) {
        udev_device* usbInterface =
            udev_device_get_parent_with_subsystem_devtype(node, "usb", "usb_interface");
        // Without an interface ancestor there is no bInterfaceNumber, so the node is passed over
        // rather than given a partial path.
        if (!usbInterface) {
            return false;
        }
        std::optional<std::string> path =
            UsbDevicePath(udev_device_get_sysattr_value(usbDevice, "idVendor"),
                          udev_device_get_sysattr_value(usbDevice, "idProduct"),
                          udev_device_get_sysattr_value(usbInterface, "bInterfaceNumber"),
                          udev_device_get_sysname(usbDevice), out->devnode);
        if (!path) {
            return false;
        }
        out->devicePath = *path;
        product = udev_device_get_sysattr_value(usbDevice, "product");
    } else {
        udev_device* parent = udev_device_get_parent(node);
        const char* parentName = parent ? udev_device_get_sysname(parent) : nullptr;
        // With no parent or an empty parent name, the node's own sysname is used, for example
        // "platform#video0#/dev/video0".
        if (!parentName || !*parentName) {
            parentName = udev_device_get_sysname(node);
        }
        out->devicePath = std::string("platform#") + parentName + "#" + out->devnode;
    }
    // friendlyName stays empty when neither attribute has text.
    out->friendlyName = FriendlyName(product, udev_device_get_sysattr_value(node, "name"));
    return true;
}

}  // namespace

std::optional<std::string> NormalizeHexAttribute(const char* value, std::size_t digits) {
    if (!value) {
        return std::nullopt;
    }
    std::string text = value;
    // Only one trailing newline is removed, so "046d\n\n" fails the length check below.
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    // The exact length is checked first, so "46d" with digits 4 is rejected even though every byte
    // is hex.
    if (text.size() != digits || !std::all_of(text.begin(), text.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) != 0;
        })) {
        return std::nullopt;
    }
    return HexDigits(text);
}

std::optional<std::string> UsbDevicePath(const char* idVendor, const char* idProduct,
                                         const char* bInterfaceNumber, const char* busPort,
                                         const std::string& devnode) {
    auto vendor = NormalizeHexAttribute(idVendor, 4);
    auto product = NormalizeHexAttribute(idProduct, 4);
    auto interface = NormalizeHexAttribute(bInterfaceNumber, 2);
    // An empty busPort is rejected just like a null one.
    if (!vendor || !product || !interface || !busPort || !*busPort) {
        return std::nullopt;
    }
    // For example "046D\n", "0825\n", "00\n", "1-2" and "/dev/video0" give
    // "usb#vid_046d&pid_0825&mi_00#1-2#/dev/video0".
    return "usb#vid_" + *vendor + "&pid_" + *product + "&mi_" + *interface + "#" + busPort + "#" +
           devnode;
}

std::optional<std::string> FriendlyName(const char* product, const char* nodeName) {
    // The product name comes first. A product made only of "\n" is skipped in favour of the node
    // name; the raw text is passed on because CleanFriendlyName trims again.
    for (const char* name : {product, nodeName}) {
        if (name && !WithoutTrailingNewlines(name).empty()) {
            return CleanFriendlyName(name);
        }
    }
    return std::nullopt;
}

std::optional<unsigned> VideoNodeNumber(const char* sysname) {
    if (!sysname || std::strncmp(sysname, "video", 5) != 0) {
        return std::nullopt;
    }
    const char* digits = sysname + 5;
    const std::size_t length = std::strlen(digits);
    // At most nine digits keep N below 10^9, so number * 10 cannot overflow a 32-bit unsigned.
    // "video01" and a bare "video" are rejected, while "video0" passes.
    if (length == 0 || length > 9 || (length > 1 && digits[0] == '0')) {
        return std::nullopt;
    }
    unsigned number = 0;
    for (const char* c = digits; *c; ++c) {
        if (*c < '0' || *c > '9') {
            return std::nullopt;
        }
        number = number * 10 + static_cast<unsigned>(*c - '0');
    }
    return number;
}

std::string CleanFriendlyName(const std::string& raw) {
    const std::string text = WithoutTrailingNewlines(raw);
    std::string clean;
    clean.reserve(std::min(text.size(), kMaxFriendlyName));
    for (std::size_t i = 0; i < text.size();) {
        std::string piece;
        const std::size_t length = Utf8SequenceLength(text, i);
        // An invalid byte becomes three output bytes, so cleaned text can reach the limit before
        // the raw text does.
        if (length == 0) {
            piece = "\xEF\xBF\xBD";  // U+FFFD for one invalid byte
            i += 1;
        } else if (length == 1) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            // Each ASCII control byte becomes a space, for example a tab in "Cam\tA" gives "Cam
            // A".
            piece = (c < 0x20 || c == 0x7F) ? std::string(" ") : std::string(1, text[i]);
            i += 1;
        } else {
            piece = text.substr(i, length);
            i += length;
        }
        // The loop stops at the first piece that would not fit, so a character is never split.
        // With 254 bytes kept, a 2-byte character makes 256 > 255 and the result stays at 254
        // bytes.
        if (clean.size() + piece.size() > kMaxFriendlyName) {
            break;
        }
        clean += piece;
    }
    return clean;
}

// context and enumeration are released by UdevPtr on every return, and each node reference at the
// end of its iteration. The strings in VideoNode are copies, so no libudev memory outlives the
// call.
std::vector<VideoNode> ListVideoNodes() {
    std::vector<VideoNode> nodes;
    UdevPtr<udev> context(udev_new());
    if (!context) {
        return nodes;
    }
    UdevPtr<udev_enumerate> enumeration(udev_enumerate_new(context.get()));
    // A failure of any of the three setup steps yields an empty list, the same as finding no
    // nodes.
    if (!enumeration || udev_enumerate_add_match_subsystem(enumeration.get(), "video4linux") < 0 ||
        udev_enumerate_scan_devices(enumeration.get()) < 0) {
        return nodes;
    }
    udev_list_entry* entry;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration.get())) {
        const char* syspath = udev_list_entry_get_name(entry);
        if (!syspath) {
            continue;
        }
        UdevPtr<udev_device> node(udev_device_new_from_syspath(context.get(), syspath));
        if (!node) {
            continue;
        }
        // Entries whose kernel name is not videoN, for example v4l-subdev0, are skipped.
        std::optional<unsigned> number = VideoNodeNumber(udev_device_get_sysname(node.get()));
        if (!number) {
            continue;
        }
        VideoNode video;
        video.number = *number;
        const char* devnode = udev_device_get_devnode(node.get());
        video.devnode = devnode && *devnode ? devnode : "/dev/video" + std::to_string(*number);
        if (DescribeNode(node.get(), &video)) {
            nodes.push_back(std::move(video));
        }
    }
    // Sorted numerically, so video2 comes before video10; stable_sort keeps libudev's order for
    // equal numbers.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const VideoNode& a, const VideoNode& b) { return a.number < b.number; });
    return nodes;
}

// The descriptor closes when node goes out of scope, on every return.
bool IsVideoCaptureNode(const std::string& devnode) {
    const NodeDescriptor node = NodeDescriptor::Open(devnode);
    if (!node) {
        return false;
    }
    v4l2_capability capability;
    std::memset(&capability, 0, sizeof capability);
    if (Ioctl(node.get(), VIDIOC_QUERYCAP, &capability) < 0) {
        return false;
    }
    // With V4L2_CAP_DEVICE_CAPS set, device_caps describes this node alone, whereas capabilities
    // covers the whole device. A metadata node of a capturing camera is therefore not counted.
    const uint32_t caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) != 0
                              ? capability.device_caps
                              : capability.capabilities;
    return (caps & V4L2_CAP_VIDEO_CAPTURE) != 0;
}

}  // namespace camera::v4l2
