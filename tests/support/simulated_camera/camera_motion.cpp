// The mechanics of a simulated pan-tilt-zoom camera.
#include "camera_motion.h"

#include <algorithm>

#include <linux/videodev2.h>

namespace simulated_camera {

namespace {

// One row per axis: the absolute control that gives its position, the speed control that moves it,
// and fallback limits.
struct AxisControls {
    uint32_t absolute;
    uint32_t speed;
    double fixedMinimum;  // the travel when the absolute control does not give one
    double fixedMaximum;
};

// ControlsOf indexes this by the Axis value cast to int, so the row order must match that
// numbering.
constexpr AxisControls kAxes[] = {
    {V4L2_CID_PAN_ABSOLUTE, V4L2_CID_PAN_SPEED, -612000, 612000},
    {V4L2_CID_TILT_ABSOLUTE, V4L2_CID_TILT_SPEED, -324000, 324000},
    {V4L2_CID_ZOOM_ABSOLUTE, V4L2_CID_ZOOM_CONTINUOUS, 0, 1000},
};

// The travel crossed in one second at speed 1 is 1/20 of the travel.
constexpr double kSpeedDivisor = 20.0;

const AxisControls& ControlsOf(Axis axis) {
    return kAxes[static_cast<int>(axis)];
}

// A disabled control has no range the camera would answer with: it counts as missing.
const Control* Find(const std::vector<Control>& controls, uint32_t id) {
    // Returns the first enabled entry with this id; a disabled one is skipped even if a later
    // entry could match.
    for (const Control& c : controls) {
        if (c.id == id && !c.disabled)
            return &c;
    }
    return nullptr;
}

// The absolute control that gives an axis its travel, or null.
const Control* AbsoluteOf(const std::vector<Control>& controls, Axis axis) {
    const Control* absolute = Find(controls, ControlsOf(axis).absolute);
    // A range whose maximum is not above its minimum (Class E's 0..0) counts as missing, so
    // TravelOf falls back to the fixed limits.
    return absolute && absolute->maximum > absolute->minimum ? absolute : nullptr;
}

}  // namespace

// Each axis starts at its absolute control's current value clamped into travel, e.g. Class C's
// out-of-range pan 38293396 starts at 522000; an axis without one starts mid fixed travel (pan 0,
// zoom 500).
CameraMotion::CameraMotion(const std::vector<Control>& controls, Clock::time_point now)
    : since_(now) {
    for (Axis axis : {Axis::Pan, Axis::Tilt, Axis::Zoom}) {
        const Travel travel = TravelOf(controls, axis);
        const Control* absolute = AbsoluteOf(controls, axis);
        positions_[static_cast<int>(axis)] =
            absolute ? std::clamp<double>(absolute->value, travel.minimum, travel.maximum)
                     : (travel.minimum + travel.maximum) / 2;
    }
}

// Folds the motion since the last advance into the stored positions; since_ never moves backward,
// so an earlier now adds no time.
void CameraMotion::Advance(const std::vector<Control>& controls, Clock::time_point now) {
    for (Axis axis : {Axis::Pan, Axis::Tilt, Axis::Zoom}) {
        positions_[static_cast<int>(axis)] = Position(controls, axis, now);
    }
    since_ = std::max(since_, now);
}

// Ignores writes to a control that is not an axis's absolute control or lacks a usable range;
// since_ is left as it was.
void CameraMotion::Place(const std::vector<Control>& controls, uint32_t control, int32_t value) {
    for (Axis axis : {Axis::Pan, Axis::Tilt, Axis::Zoom}) {
        if (ControlsOf(axis).absolute == control && AbsoluteOf(controls, axis)) {
            const Travel travel = TravelOf(controls, axis);
            positions_[static_cast<int>(axis)] =
                std::clamp<double>(value, travel.minimum, travel.maximum);
        }
    }
}

double CameraMotion::Position(const std::vector<Control>& controls, Axis axis,
                              Clock::time_point now) const {
    const Travel travel = TravelOf(controls, axis);
    // A now before since_ counts as zero seconds elapsed.
    const double seconds = std::chrono::duration<double>(std::max(now, since_) - since_).count();
    // Speed 1 crosses 1/20 of the travel per second: Class A pan (936000 wide) moves 46800 per
    // second at speed 1 and the full travel in one second at speed 20.
    const double rate = SpeedOf(controls, axis) * (travel.maximum - travel.minimum) / kSpeedDivisor;
    return std::clamp(positions_[static_cast<int>(axis)] + rate * seconds, travel.minimum,
                      travel.maximum);
}

// An axis counts as moving until it reaches the end its speed's sign points to; a zero speed is
// never moving.
bool CameraMotion::IsMoving(const std::vector<Control>& controls, Axis axis,
                            Clock::time_point now) const {
    const int32_t speed = SpeedOf(controls, axis);
    if (speed == 0)
        return false;
    const Travel travel = TravelOf(controls, axis);
    const double position = Position(controls, axis, now);
    return speed > 0 ? position < travel.maximum : position > travel.minimum;
}

CameraMotion::Travel CameraMotion::TravelOf(const std::vector<Control>& controls, Axis axis) {
    if (const Control* absolute = AbsoluteOf(controls, axis))
        return {static_cast<double>(absolute->minimum), static_cast<double>(absolute->maximum)};
    return {ControlsOf(axis).fixedMinimum, ControlsOf(axis).fixedMaximum};
}

int32_t CameraMotion::SpeedOf(const std::vector<Control>& controls, Axis axis) {
    // A missing or disabled speed control reads as speed 0.
    const Control* speed = Find(controls, ControlsOf(axis).speed);
    return speed ? speed->value : 0;
}

}  // namespace simulated_camera
