// The one way a single value reaches the camera: through the session's property set.
#pragma once

#include <cstdint>

#include "camera_platform.h"

namespace camera {

// The error line of the movements and of every multi-step sequence.
inline constexpr char kExtensionPropertyFailed[] = "Set Extension Property failed !\n";

// How long the camera is given after each step of a multi-step sequence.
constexpr int kSettleMs = 100;

// Writes the trace line (if any), opens the session and sends `value` with `flags` to property
// `id` of `set` through the session's property set. A refused write prints `error` (if any) and
// closes the session. Returns 1 on success, 0 on failure.
int WriteSessionProperty(PropertySet set, uint32_t id, int32_t value, uint32_t flags,
                         const char* trace, const char* error);

// Ends a multi-step sequence whose deciding call failed: prints the sequence's error line,
// closes the session and returns 0.
int FailSequence();

}  // namespace camera
