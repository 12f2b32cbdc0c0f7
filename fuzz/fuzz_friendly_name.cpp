// Fuzz target: the narrow string a camera's name becomes (CleanFriendlyName, the Linux side of
// the name conversion). Whatever bytes the system reports, the result is strict UTF-8 without
// control characters, at most kMaxFriendlyName bytes, unchanged by a second clean-up, and a
// name that was clean already comes through as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "utf8_check.h"
#include "v4l2_discovery.h"

using camera::v4l2::CleanFriendlyName;
using camera::v4l2::kMaxFriendlyName;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);
    const std::string clean = CleanFriendlyName(raw);
    if (!fuzz::IsStrictUtf8(clean) || fuzz::HasControlCharacter(clean) ||
        clean.size() > kMaxFriendlyName || CleanFriendlyName(clean) != clean) {
        std::abort();
    }
    const std::string name = fuzz::WithoutLineEnds(raw);
    if (fuzz::IsStrictUtf8(name) && !fuzz::HasControlCharacter(name) &&
        name.size() <= kMaxFriendlyName && clean != name) {
        std::abort();
    }
    return 0;
}
