// The control table of the V4L2 back end: which V4L2 control a property of the processing
// amplifier or the camera control reaches, and the ioctls that read and write it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "camera_platform.h"

namespace camera::v4l2 {

// The V4L2 control behind a property, chosen by the flags of the call: flags 16 select the
// relative control of the property (pan, tilt and zoom; the processing amplifier has none, so
// there flags 16 map to nothing); the relative property numbers (10, 11, 13) always reach the
// relative control. Empty when the table has no row for it (roll included: roll is a command
// channel, see MapWrite).
std::optional<uint32_t> ControlFor(PropertySet set, int32_t property, uint32_t flags);

// The automatic counterpart of a V4L2 control (brightness, hue, gain, white balance
// temperature), or empty.
std::optional<uint32_t> AutomaticCounterpart(uint32_t control);

// One VIDIOC_S_CTRL of a write.
struct ControlWrite {
    uint32_t control;
    int32_t value;
    // When set, the write is skipped if the camera lacks the control (the automatic white
    // balance switch before a manual temperature write).
    bool onlyIfPresent = false;
};

// The V4L2 writes that one write of (set, property, value, flags) makes, in order. Empty
// optional when the write cannot be mapped (a failed write).
std::optional<std::vector<ControlWrite>> MapWrite(PropertySet set, int32_t property, int32_t value,
                                                  uint32_t flags);

// The ioctls on an open node. Each returns true on success.
struct ControlRange {
    int32_t minimum;
    int32_t maximum;
    int32_t step;
    int32_t defaultValue;
};
// VIDIOC_QUERYCTRL; fails when the control is absent or disabled.
std::optional<ControlRange> QueryControl(int fd, uint32_t control);
// VIDIOC_QUERYCTRL, telling an absent (or disabled) control from a camera that could not answer:
// EINVAL is how a driver says it has no such control; any other failure (the camera not
// answering, gone, busy) leaves open whether the control is there. `range` is filled when
// present.
enum class Presence { kPresent, kAbsent, kUnknown };
Presence ProbeControl(int fd, uint32_t control, ControlRange* range);
// VIDIOC_G_CTRL.
std::optional<int32_t> ReadControl(int fd, uint32_t control);
// VIDIOC_S_CTRL.
bool WriteControl(int fd, uint32_t control, int32_t value);

// The operations of the seam on an open node.
bool GetRange(int fd, PropertySet set, int32_t property, int32_t* minimum, int32_t* maximum,
              int32_t* step, int32_t* defaultValue, int32_t* capsFlags);
bool Get(int fd, PropertySet set, int32_t property, int32_t* value, int32_t* flags);
// `devnode` is the node's path, for the stepper of a relative move.
bool Set(int fd, const std::string& devnode, PropertySet set, int32_t property, int32_t value,
         uint32_t flags);

}  // namespace camera::v4l2
