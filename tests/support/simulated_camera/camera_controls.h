// The controls of a simulated camera: what one control is, how uvcvideo treats a write of it,
// and the control sets of the kinds of USB camera found in the field.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace simulated_camera {

// The V4L2 type a control reports (V4L2_CTRL_TYPE_INTEGER, _BOOLEAN, _MENU).
enum class ControlType { Integer, Boolean, Menu };

// One V4L2 control of a camera.
struct Control {
    uint32_t id = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t step = 1;
    int32_t defaultValue = 0;
    int32_t value = 0;      // the current value; may lie outside the range, as on real firmware
    bool disabled = false;  // reported with V4L2_CTRL_FLAG_DISABLED
    ControlType type = ControlType::Integer;
};

// What uvcvideo stores for a write of `value` to an integer or boolean control: rounded to
// the step counted from the minimum, then clamped into [minimum, maximum].
int32_t StoredValue(const Control& control, int32_t value);

// The automatic switch that makes `control` inactive while it is on (uvcvideo's master
// controls: white-balance temperature and hue), or empty.
std::optional<uint32_t> AutomaticSwitchOf(uint32_t control);

// The name of item `index` of a menu control.
std::string MenuItemName(uint32_t control, int32_t index);

// The controls of a UVC pan-tilt-zoom camera: every control of the panel's table (picture,
// white balance with its automatic switch, absolute and relative pan, tilt and zoom, both
// flips) plus the automatic gain, brightness and hue switches. Every number (minimum,
// maximum, default, current) differs from control to control, so a row mix-up shows.
// Speed controls are -1..1, as a kernel from 6.20 reports them for a one-speed camera.
std::vector<Control> PtzControls();
// The same without V4L2_CID_HFLIP and V4L2_CID_VFLIP.
std::vector<Control> PtzControlsWithoutFlip();
// A plain webcam: brightness, contrast, saturation, hue, gamma, gain, sharpness.
std::vector<Control> WebcamControls();

// Kernels before 6.20 report relative speed ranges asymmetrically: pan and tilt from -1 (the
// slowest speed, negated), zoom from 0; from 6.20 every speed range is -maximum..maximum.
enum class SpeedRanges { BeforeLinux6_20, FromLinux6_20 };

// The kinds of USB pan-tilt-zoom camera by how they move, each complete with picture
// controls; within a set every number differs from control to control. No set has roll, and
// only PtzControls has flips: uvcvideo maps neither for most cameras.

// Class A, a gimbal webcam: speed and absolute controls for pan, tilt and zoom (pan speed up
// to 160, tilt speed up to 120, zoom speed up to 100; pan ±468000 step 3600, tilt ±324000 step
// 7200, zoom 0..100), power-line menu with "auto".
std::vector<Control> ClassAControls(SpeedRanges ranges = SpeedRanges::BeforeLinux6_20);
// Class A whose zoom speed range is 1..7: the kernel turns a stop (0) and every zoom-out into
// zoom-in at speed 1.
std::vector<Control> ClassAZoomOneToSevenControls();
// Class B, a conference camera: one-speed pan and tilt (-1..1) without absolute controls, no
// zoom speed, a digital zoom_absolute 100..500.
std::vector<Control> ClassBControls();
// Class C: absolute controls only (pan ±522000, tilt -324000..360000, both step 3600; zoom
// 100..400), and a power-line menu whose default (3) lies outside its 0..2 (a firmware fault).
std::vector<Control> ClassCControls();
// Class C whose firmware reports a current pan of 38293396, far outside its own range.
std::vector<Control> ClassCOutOfRangeControls();
// Class E: pan, tilt and zoom speed and absolute controls listed, every one with range 0..0.
std::vector<Control> ClassEControls();

// A named control set, for tests that run over every kind of camera.
struct Profile {
    std::string name;
    std::vector<Control> controls;
    bool moves = true;  // false: no control can move any axis (class E)
};
// Every class above, class A with both speed range conventions.
std::vector<Profile> MovementProfiles();

// The same controls with every absolute pan, tilt and zoom control in the middle of its range
// (on its step), so that each axis has room to move both ways.
std::vector<Control> Centred(std::vector<Control> controls);

}  // namespace simulated_camera
