// Control sets of the simulated camera, and the kernel's rules for writing a control.
#include "camera_controls.h"

#include <algorithm>

#include <linux/videodev2.h>

namespace simulated_camera {

namespace {

// Builds an enabled control (disabled keeps its false default) of the given type, Integer unless a
// caller asks otherwise.
Control Make(uint32_t id, int32_t minimum, int32_t maximum, int32_t step, int32_t defaultValue,
             int32_t value, ControlType type = ControlType::Integer) {
    Control control;
    control.id = id;
    control.minimum = minimum;
    control.maximum = maximum;
    control.step = step;
    control.defaultValue = defaultValue;
    control.value = value;
    control.type = type;
    return control;
}

// A boolean control always has range 0..1 with step 1, so only the default and current value vary.
Control Switch(uint32_t id, int32_t defaultValue, int32_t value) {
    return Make(id, 0, 1, 1, defaultValue, value, ControlType::Boolean);
}

// Items run from 0 to maximum; the default is not checked against that range, which lets
// ClassCControls give default 3 with maximum 2.
Control PowerLine(int32_t maximum, int32_t defaultValue, int32_t value) {
    return Make(V4L2_CID_POWER_LINE_FREQUENCY, 0, maximum, 1, defaultValue, value,
                ControlType::Menu);
}

// Overwrites every entry with the same id in place, so list order is kept; when no entry matches,
// the list is left unchanged and nothing is appended.
void Replace(std::vector<Control>& controls, const Control& control) {
    for (Control& c : controls) {
        if (c.id == control.id)
            c = control;
    }
}

}  // namespace

// Works in 64-bit so value minus a negative minimum cannot overflow. Example, white-balance
// temperature 2800..6500 step 10, write 4615: 2800 + (1815 + 5) / 10 * 10 = 4620, already inside
// the range.
int32_t StoredValue(const Control& control, int32_t value) {
    const int64_t minimum = control.minimum, maximum = control.maximum;
    // A zero or negative step counts as 1, so the division below never divides by zero.
    const int64_t step = control.step > 0 ? control.step : 1;
    int64_t stored = value;
    // Values at or below the minimum skip rounding and are only clamped up to the minimum.
    if (stored > minimum) {
        // The offset from the minimum is positive here, so adding half a step before truncating
        // division rounds halves up: pan -612000..612000 step 3600, write 1800 gives -612000 +
        // 615600 / 3600 * 3600 = 3600.
        stored = minimum + (stored - minimum + step / 2) / step * step;
    }
    // Using max(minimum, maximum) as the upper bound keeps clamp's bounds ordered even if a range
    // were inverted; with Class E's 0..0 ranges every write stores 0.
    return static_cast<int32_t>(std::clamp(stored, minimum, std::max(minimum, maximum)));
}

// Only these two controls have a switch; any other id, including the switches themselves, gives an
// empty optional.
std::optional<uint32_t> AutomaticSwitchOf(uint32_t control) {
    switch (control) {
        case V4L2_CID_WHITE_BALANCE_TEMPERATURE:
            return V4L2_CID_AUTO_WHITE_BALANCE;
        case V4L2_CID_HUE:
            return V4L2_CID_HUE_AUTO;
        default:
            return std::nullopt;
    }
}

// Power-line items 0..3 get names; any other control, and a power-line index below 0 or above 3,
// falls back to "Item n".
std::string MenuItemName(uint32_t control, int32_t index) {
    static const char* const kPowerLine[] = {"Disabled", "50 Hz", "60 Hz", "Auto"};
    if (control == V4L2_CID_POWER_LINE_FREQUENCY && index >= 0 && index < 4)
        return kPowerLine[index];
    return "Item " + std::to_string(index);
}

std::vector<Control> PtzControls() {
    return {
        Make(V4L2_CID_BRIGHTNESS, -64, 64, 1, 1, 11),
        Make(V4L2_CID_CONTRAST, 0, 95, 1, 32, 33),
        Make(V4L2_CID_SATURATION, 2, 100, 1, 64, 65),
        Make(V4L2_CID_HUE, -40, 40, 1, 3, 4),
        Switch(V4L2_CID_AUTOBRIGHTNESS, 0, 0),
        Switch(V4L2_CID_HUE_AUTO, 0, 0),
        Switch(V4L2_CID_AUTOGAIN, 1, 1),
        Switch(V4L2_CID_AUTO_WHITE_BALANCE, 1, 1),
        Make(V4L2_CID_GAMMA, 100, 500, 1, 300, 301),
        Make(V4L2_CID_GAIN, 5, 90, 1, 6, 7),
        PowerLine(2, 1, 2),
        Make(V4L2_CID_WHITE_BALANCE_TEMPERATURE, 2800, 6500, 10, 4600, 4610),
        Make(V4L2_CID_SHARPNESS, 0, 15, 1, 8, 9),
        Make(V4L2_CID_BACKLIGHT_COMPENSATION, 0, 3, 1, 2, 3),
        Switch(V4L2_CID_HFLIP, 0, 0),
        Switch(V4L2_CID_VFLIP, 0, 0),
        Make(V4L2_CID_PAN_ABSOLUTE, -612000, 612000, 3600, 3600, 7200),
        Make(V4L2_CID_TILT_ABSOLUTE, -324000, 324000, 3600, -3600, -7200),
        Make(V4L2_CID_ZOOM_ABSOLUTE, 100, 400, 1, 120, 150),
        Make(V4L2_CID_PAN_SPEED, -1, 1, 1, 0, 0),
        Make(V4L2_CID_TILT_SPEED, -1, 1, 1, 0, 0),
        Make(V4L2_CID_ZOOM_CONTINUOUS, -1, 1, 1, 0, 0),
    };
}

// remove_if keeps the remaining controls in their original order before erase drops the tail.
std::vector<Control> PtzControlsWithoutFlip() {
    std::vector<Control> controls = PtzControls();
    controls.erase(std::remove_if(controls.begin(), controls.end(),
                                  [](const Control& c) {
                                      return c.id == V4L2_CID_HFLIP || c.id == V4L2_CID_VFLIP;
                                  }),
                   controls.end());
    return controls;
}

// Every current value equals its default, and the set has no automatic switches, movement controls
// or menus.
std::vector<Control> WebcamControls() {
    return {
        Make(V4L2_CID_BRIGHTNESS, 0, 255, 1, 128, 128), Make(V4L2_CID_CONTRAST, 0, 255, 1, 32, 32),
        Make(V4L2_CID_SATURATION, 0, 255, 1, 64, 64),   Make(V4L2_CID_HUE, -180, 180, 1, 0, 0),
        Make(V4L2_CID_GAMMA, 90, 150, 1, 120, 120),     Make(V4L2_CID_GAIN, 0, 255, 1, 0, 0),
        Make(V4L2_CID_SHARPNESS, 0, 7, 1, 2, 2),
    };
}

// Speed controls read 0 while the camera stands still, whatever their range: uvcvideo reports
// the stopped state as it comes from the camera.

std::vector<Control> ClassAControls(SpeedRanges ranges) {
    // With FromLinux6_20 the speed minimums are -160, -120 and -100; otherwise -1, -1 and 0. The
    // maximums are the same either way.
    const bool symmetric = ranges == SpeedRanges::FromLinux6_20;
    return {
        Make(V4L2_CID_BRIGHTNESS, 0, 255, 1, 128, 131),
        Make(V4L2_CID_CONTRAST, 16, 64, 1, 32, 36),
        Make(V4L2_CID_SATURATION, 1, 200, 1, 110, 117),
        Make(V4L2_CID_HUE, -180, 180, 1, 2, -5),
        Switch(V4L2_CID_AUTO_WHITE_BALANCE, 1, 1),
        Make(V4L2_CID_GAMMA, 72, 300, 1, 220, 190),
        Make(V4L2_CID_GAIN, 4, 88, 1, 8, 13),
        PowerLine(3, 3, 1),
        Make(V4L2_CID_WHITE_BALANCE_TEMPERATURE, 2000, 10000, 100, 5000, 5600),
        Make(V4L2_CID_SHARPNESS, 0, 9, 1, 5, 7),
        Make(V4L2_CID_PAN_ABSOLUTE, -468000, 468000, 3600, 3600, 14400),
        Make(V4L2_CID_TILT_ABSOLUTE, -324000, 324000, 7200, -7200, -21600),
        Make(V4L2_CID_ZOOM_ABSOLUTE, 0, 100, 1, 0, 12),
        Make(V4L2_CID_PAN_SPEED, symmetric ? -160 : -1, 160, 1, 20, 0),
        Make(V4L2_CID_TILT_SPEED, symmetric ? -120 : -1, 120, 1, 20, 0),
        Make(V4L2_CID_ZOOM_CONTINUOUS, symmetric ? -100 : 0, 100, 1, 1, 0),
    };
}

// Built on the asymmetric (before 6.20) set; the zoom speed keeps its list position and current 0,
// which lies below its new minimum of 1.
std::vector<Control> ClassAZoomOneToSevenControls() {
    std::vector<Control> controls = ClassAControls(SpeedRanges::BeforeLinux6_20);
    Replace(controls, Make(V4L2_CID_ZOOM_CONTINUOUS, 1, 7, 1, 1, 0));
    return controls;
}

// Automatic white balance is off (current 0), so the temperature control is not held inactive by
// its switch; there are no absolute pan or tilt controls and no zoom speed.
std::vector<Control> ClassBControls() {
    return {
        Make(V4L2_CID_BRIGHTNESS, 0, 15, 1, 8, 10),
        Make(V4L2_CID_CONTRAST, 2, 31, 1, 16, 20),
        Make(V4L2_CID_SATURATION, 0, 63, 1, 32, 40),
        Make(V4L2_CID_HUE, -20, 20, 1, 1, -3),
        Switch(V4L2_CID_AUTO_WHITE_BALANCE, 1, 0),
        Make(V4L2_CID_GAMMA, 100, 200, 1, 150, 140),
        Make(V4L2_CID_GAIN, 0, 48, 1, 12, 18),
        PowerLine(2, 1, 2),
        Make(V4L2_CID_WHITE_BALANCE_TEMPERATURE, 2500, 6500, 50, 4650, 4250),
        Make(V4L2_CID_SHARPNESS, 0, 14, 1, 6, 11),
        Make(V4L2_CID_BACKLIGHT_COMPENSATION, 0, 5, 1, 3, 4),
        Make(V4L2_CID_ZOOM_ABSOLUTE, 100, 500, 1, 100, 260),
        Make(V4L2_CID_PAN_SPEED, -1, 1, 1, 1, 0),
        Make(V4L2_CID_TILT_SPEED, -1, 1, 1, 1, 0),
    };
}

// No speed controls at all, so in the motion model every axis has speed 0 and only absolute writes
// move it.
std::vector<Control> ClassCControls() {
    return {
        Make(V4L2_CID_BRIGHTNESS, -64, 64, 1, 4, -6),
        Make(V4L2_CID_CONTRAST, 0, 64, 1, 27, 30),
        Make(V4L2_CID_SATURATION, 0, 128, 1, 72, 80),
        Make(V4L2_CID_HUE, -2000, 2000, 100, 200, 300),
        Switch(V4L2_CID_AUTO_WHITE_BALANCE, 1, 1),
        Make(V4L2_CID_GAMMA, 16, 500, 1, 120, 160),
        Make(V4L2_CID_GAIN, 0, 100, 1, 33, 45),
        PowerLine(2, 3, 1),
        Make(V4L2_CID_WHITE_BALANCE_TEMPERATURE, 2700, 6500, 100, 4600, 5100),
        Make(V4L2_CID_SHARPNESS, 1, 15, 1, 7, 12),
        Make(V4L2_CID_PAN_ABSOLUTE, -522000, 522000, 3600, 0, 36000),
        Make(V4L2_CID_TILT_ABSOLUTE, -324000, 360000, 3600, 7200, -18000),
        Make(V4L2_CID_ZOOM_ABSOLUTE, 100, 400, 1, 110, 220),
    };
}

std::vector<Control> ClassCOutOfRangeControls() {
    std::vector<Control> controls = ClassCControls();
    // Same range as ClassCControls; only the current value changes, and it stays out of range
    // until a write stores a clamped one.
    Replace(controls, Make(V4L2_CID_PAN_ABSOLUTE, -522000, 522000, 3600, 0, 38293396));
    return controls;
}

// Every movement control is listed but its range is 0..0; the motion model's AbsoluteOf rejects
// such ranges, so travel falls back to its fixed limits while every speed reads 0.
std::vector<Control> ClassEControls() {
    return {
        Make(V4L2_CID_BRIGHTNESS, -32, 32, 1, 2, 5),
        Make(V4L2_CID_CONTRAST, 0, 100, 1, 50, 57),
        Make(V4L2_CID_SATURATION, 10, 90, 1, 45, 60),
        Make(V4L2_CID_HUE, -15, 15, 1, -1, 6),
        Switch(V4L2_CID_AUTO_WHITE_BALANCE, 1, 1),
        Make(V4L2_CID_GAMMA, 110, 180, 1, 130, 135),
        Make(V4L2_CID_WHITE_BALANCE_TEMPERATURE, 2800, 6000, 1, 4700, 4750),
        Make(V4L2_CID_SHARPNESS, 0, 3, 1, 1, 2),
        PowerLine(2, 1, 1),
        Make(V4L2_CID_PAN_ABSOLUTE, 0, 0, 1, 0, 0),
        Make(V4L2_CID_TILT_ABSOLUTE, 0, 0, 1, 0, 0),
        Make(V4L2_CID_ZOOM_ABSOLUTE, 0, 0, 1, 0, 0),
        Make(V4L2_CID_PAN_SPEED, 0, 0, 1, 0, 0),
        Make(V4L2_CID_TILT_SPEED, 0, 0, 1, 0, 0),
        Make(V4L2_CID_ZOOM_CONTINUOUS, 0, 0, 1, 0, 0),
    };
}

// Seven profiles; only ClassE_EmptyRanges passes moves = false, the rest take Profile's default of
// true.
std::vector<Profile> MovementProfiles() {
    return {
        {"ClassA_BeforeLinux6_20", ClassAControls(SpeedRanges::BeforeLinux6_20)},
        {"ClassA_FromLinux6_20", ClassAControls(SpeedRanges::FromLinux6_20)},
        {"ClassA_ZoomOneToSeven", ClassAZoomOneToSevenControls()},
        {"ClassB_SpeedOnly", ClassBControls()},
        {"ClassC_AbsoluteOnly", ClassCControls()},
        {"ClassC_PanOutOfRange", ClassCOutOfRangeControls()},
        {"ClassE_EmptyRanges", ClassEControls(), false},
    };
}

// Takes the list by value and returns the altered copy, leaving the caller's list as it was.
std::vector<Control> Centred(std::vector<Control> controls) {
    for (Control& control : controls) {
        if (control.id == V4L2_CID_PAN_ABSOLUTE || control.id == V4L2_CID_TILT_ABSOLUTE ||
            control.id == V4L2_CID_ZOOM_ABSOLUTE) {
            // The sum is taken in 64 bits so two large bounds cannot overflow; the division
            // truncates toward zero.
            const int64_t middle = (int64_t{control.minimum} + control.maximum) / 2;
            // Snaps the middle down onto the step grid counted from the minimum, e.g. a 0..10
            // range with step 3: middle 5, 5 % 3 = 2, value 3. Class C tilt gives middle 18000, on
            // its 3600 grid.
            control.value = static_cast<int32_t>(middle - (middle - control.minimum) %
                                                              std::max(1, control.step));
        }
    }
    return controls;
}

}  // namespace simulated_camera
