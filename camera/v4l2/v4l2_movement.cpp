// Relative moves on Linux (docs/design.md, "Linux: moving real cameras"). Kernels before 6.20
// report the speed controls' ranges so that some directions cannot be sent (zoom_continuous
// 0..100 or 1..7, and every write is clamped into the range), and many cameras have no speed
// controls at all: those axes are stepped through their absolute control instead.
#include "v4l2_movement.h"

#include <array>

#include <linux/videodev2.h>

#include "v4l2_controls.h"
#include "v4l2_stepper.h"

namespace camera::v4l2 {
namespace {

struct Axis {
    uint32_t speedControl;
    uint32_t absoluteControl;
};
constexpr std::array<Axis, 3> kAxes = {{
    {V4L2_CID_PAN_SPEED, V4L2_CID_PAN_ABSOLUTE},
    {V4L2_CID_TILT_SPEED, V4L2_CID_TILT_ABSOLUTE},
    {V4L2_CID_ZOOM_CONTINUOUS, V4L2_CID_ZOOM_ABSOLUTE},
}};

// The axis of a speed control, as an index into kAxes; kAxes.size() when it is none.
std::size_t AxisOf(uint32_t speedControl) {
    std::size_t axis = 0;
    while (axis < kAxes.size() && kAxes[axis].speedControl != speedControl) {
        ++axis;
    }
    return axis;
}

// One stepper per axis for the life of the process; their destructors join them at exit.
AxisStepper& StepperOf(std::size_t axis) {
    static std::array<AxisStepper, kAxes.size()> steppers;
    return steppers[axis];
}

bool Holds(const ControlRange& range, int32_t value) {
    const int64_t offset = static_cast<int64_t>(value) - range.minimum;
    return range.minimum <= value && value <= range.maximum &&
           (range.step <= 1 || offset % range.step == 0);
}

}  // namespace

std::optional<MovePath> ChooseMovePath(int fd, uint32_t speedControl) {
    const std::size_t axis = AxisOf(speedControl);
    if (axis == kAxes.size()) {
        return MovePath::kNone;
    }
    ControlRange range{};
    switch (ProbeControl(fd, speedControl, &range)) {
        case Presence::kUnknown:
            return std::nullopt;
        case Presence::kPresent:
            if (Holds(range, -1) && Holds(range, 0) && Holds(range, 1)) {
                return MovePath::kSpeed;
            }
            break;
        case Presence::kAbsent:
            break;
    }
    switch (ProbeControl(fd, kAxes[axis].absoluteControl, &range)) {
        case Presence::kUnknown:
            return std::nullopt;
        case Presence::kPresent:
            return range.maximum > range.minimum ? MovePath::kStepping : MovePath::kNone;
        case Presence::kAbsent:
            break;
    }
    return MovePath::kNone;
}

bool MoveAxis(int fd, const std::string& devnode, uint32_t speedControl, int32_t value) {
    const std::size_t axis = AxisOf(speedControl);
    if (axis == kAxes.size()) {
        return false;
    }
    AxisStepper& stepper = StepperOf(axis);
    if (value == 0) {
        stepper.Stop();  // whatever the camera answers next, the stepper never outlives a stop
    }
    const std::optional<MovePath> path = ChooseMovePath(fd, speedControl);
    if (!path || *path == MovePath::kNone) {
        return false;
    }
    if (*path == MovePath::kStepping) {
        return value == 0 || stepper.Start(devnode, kAxes[axis].absoluteControl, value);
    }
    stepper.Stop();
    return WriteControl(fd, speedControl, value);
}

bool AxisStepping(uint32_t speedControl) {
    const std::size_t axis = AxisOf(speedControl);
    return axis < kAxes.size() && StepperOf(axis).Stepping();
}

void StopSteppers() {
    for (std::size_t axis = 0; axis < kAxes.size(); ++axis) {
        StepperOf(axis).Stop();
    }
}

}  // namespace camera::v4l2
