// Relative moves on Linux: each start and stop of pan, tilt or zoom goes to the axis's speed
// control where the camera's reported range can carry it, and otherwise to the axis's stepper.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace camera::v4l2 {

// How an axis of the bound camera is moved.
enum class MovePath {
    kSpeed,     // the speed control's range holds -1, 0 and +1: the value is written as it comes
    kStepping,  // the absolute control is stepped by the axis's stepper
    kNone,      // neither: the move fails
};

// The path for the axis whose speed control is `speedControl` (V4L2_CID_PAN_SPEED,
// _TILT_SPEED or _ZOOM_CONTINUOUS), from VIDIOC_QUERYCTRL on `fd`. Empty when the camera cannot
// say (a query failed other than with "no such control").
std::optional<MovePath> ChooseMovePath(int fd, uint32_t speedControl);

// Carries out one relative write: `value` ±1 starts moving the axis, 0 stops it. `fd` is the
// session's open node, `devnode` its path (the stepper opens a descriptor of its own). A stop
// always ends the axis's stepper first. True on success.
bool MoveAxis(int fd, const std::string& devnode, uint32_t speedControl, int32_t value);

// True while the stepper of that axis is stepping.
bool AxisStepping(uint32_t speedControl);

// Ends every axis's stepper and waits for each (tests, between cases; process exit does it too).
void StopSteppers();

}  // namespace camera::v4l2
