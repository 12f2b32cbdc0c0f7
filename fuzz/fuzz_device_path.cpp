// Fuzz target: the device path and friendly name built from a node's sysfs attributes, and the
// node number read from its kernel name. The input is up to seven NUL-separated fields: idVendor,
// idProduct, bInterfaceNumber, the USB device's sysfs name, product, the node's name and its
// kernel name; a missing field is an absent attribute. The path must have its fixed form with
// the ids in lower-case hex exactly when every id is well-formed; the name follows the
// friendly-name rules; the node number must read back as the kernel name.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "utf8_check.h"
#include "v4l2_discovery.h"

namespace {

// The id as the path must carry it, worked out here on its own: exactly `digits` hex digits
// after one trailing newline, in lower case.
std::optional<std::string> ExpectedId(const char* value, std::size_t digits) {
    if (value == nullptr)
        return std::nullopt;
    std::string text = value;
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (text.size() != digits)
        return std::nullopt;
    for (char& c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < size && fields.size() <= 7; ++i) {
        if (data[i] == 0) {
            fields.emplace_back();
        } else {
            fields.back() += static_cast<char>(data[i]);
        }
    }
    const auto field = [&fields](std::size_t i) -> const char* {
        return i < fields.size() && i < 7 ? fields[i].c_str() : nullptr;
    };
    const std::string devnode = "/dev/video7";

    const auto path = camera::v4l2::UsbDevicePath(field(0), field(1), field(2), field(3), devnode);
    const auto vendor = ExpectedId(field(0), 4);
    const auto product = ExpectedId(field(1), 4);
    const auto interface = ExpectedId(field(2), 2);
    const bool wellFormed = vendor && product && interface && field(3) && *field(3);
    Check(path.has_value() == wellFormed);
    if (path) {
        Check(*path == "usb#vid_" + *vendor + "&pid_" + *product + "&mi_" + *interface + "#" +
                           field(3) + "#" + devnode);
    }

    const auto name = camera::v4l2::FriendlyName(field(4), field(5));
    const bool productUsable = field(4) && !fuzz::WithoutLineEnds(field(4)).empty();
    const bool nodeNameUsable = field(5) && !fuzz::WithoutLineEnds(field(5)).empty();
    Check(name.has_value() == (productUsable || nodeNameUsable));
    if (name) {
        Check(*name == camera::v4l2::CleanFriendlyName(productUsable ? field(4) : field(5)));
        Check(fuzz::IsStrictUtf8(*name) && !fuzz::HasControlCharacter(*name));
    }

    if (const char* sysname = field(6)) {
        if (const auto number = camera::v4l2::VideoNodeNumber(sysname)) {
            Check("video" + std::to_string(*number) == sysname);
        } else {
            // Only names of the form video0, video1, ..., video999999999 have a number.
            const std::string text = sysname;
            const std::string digits = text.size() > 5 ? text.substr(5) : "";
            const bool form = text.compare(0, 5, "video") == 0 && !digits.empty() &&
                              digits.size() <= 9 && (digits.size() == 1 || digits[0] != '0') &&
                              digits.find_first_not_of("0123456789") == std::string::npos;
            Check(!form);
        }
    }
    return 0;
}
