// The control table of the V4L2 back end (docs/design.md, "Linux: how the camera is reached").
#include "v4l2_controls.h"
#include "v4l2_movement.h"
#include "v4l2_node.h"

#include <cerrno>
#include <cstring>

#include <linux/videodev2.h>

namespace camera::v4l2 {
namespace {

// In kProcAmp and kCameraAbsolute `property` is a property number; in kAutomatic both fields hold
// V4L2 control ids, the manual control first.
struct Row {
    int32_t property;
    uint32_t control;
};

// Processing amplifier: property number -> V4L2 control.
constexpr Row kProcAmp[] = {
    {kProcAmpBrightness, V4L2_CID_BRIGHTNESS},
    {kProcAmpContrast, V4L2_CID_CONTRAST},
    {kProcAmpHue, V4L2_CID_HUE},
    {kProcAmpSaturation, V4L2_CID_SATURATION},
    {kProcAmpSharpness, V4L2_CID_SHARPNESS},
    {kProcAmpGamma, V4L2_CID_GAMMA},
    {kProcAmpWhiteBalance, V4L2_CID_WHITE_BALANCE_TEMPERATURE},
    {kProcAmpBacklightCompensation, V4L2_CID_BACKLIGHT_COMPENSATION},
    {kProcAmpGain, V4L2_CID_GAIN},
    {kProcAmpPowerlineFrequency, V4L2_CID_POWER_LINE_FREQUENCY},
};

// Camera control, absolute.
constexpr Row kCameraAbsolute[] = {
    {kCameraControlPan, V4L2_CID_PAN_ABSOLUTE},
    {kCameraControlTilt, V4L2_CID_TILT_ABSOLUTE},
    {kCameraControlZoom, V4L2_CID_ZOOM_ABSOLUTE},
};

// Camera control, relative: both the relative property numbers and the absolute ones with
// flags 16 reach these.
struct RelativeRow {
    int32_t relativeProperty;
    int32_t absoluteProperty;
    uint32_t control;
};
// ControlFor searches this table before kCameraAbsolute, so an absolute property number with
// relative flags resolves to the speed control here. For example, pan with kFlagsRelative gives
// V4L2_CID_PAN_SPEED rather than V4L2_CID_PAN_ABSOLUTE.
constexpr RelativeRow kCameraRelative[] = {
    {kCameraControlPanRelative, kCameraControlPan, V4L2_CID_PAN_SPEED},
    {kCameraControlTiltRelative, kCameraControlTilt, V4L2_CID_TILT_SPEED},
    {kCameraControlZoomRelative, kCameraControlZoom, V4L2_CID_ZOOM_CONTINUOUS},
};

// True only for the three controls listed in kCameraRelative; Set uses it to send these writes to
// MoveAxis.
bool IsSpeedControl(uint32_t control) {
    for (const RelativeRow& row : kCameraRelative) {
        if (row.control == control) {
            return true;
        }
    }
    return false;
}

// Controls with an automatic counterpart.
constexpr Row kAutomatic[] = {
    {V4L2_CID_BRIGHTNESS, V4L2_CID_AUTOBRIGHTNESS},
    {V4L2_CID_HUE, V4L2_CID_HUE_AUTO},
    {V4L2_CID_GAIN, V4L2_CID_AUTOGAIN},
    {V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4L2_CID_AUTO_WHITE_BALANCE},
};

// Roll values (orientation commands) -> flip writes.
constexpr struct {
    // Only the roll values 1 to 4 appear; MapWrite returns nothing for any other roll value.
    int32_t roll;
    uint32_t control;
    int32_t value;
} kOrientation[] = {
    {1, V4L2_CID_HFLIP, 1},
    {2, V4L2_CID_HFLIP, 0},
    {3, V4L2_CID_VFLIP, 1},
    {4, V4L2_CID_VFLIP, 0},
};

// Asks the camera for one control's description.
Presence Describe(int fd, uint32_t control, v4l2_queryctrl* query) {
    // The query is zeroed so that only `id` reaches the driver.
    std::memset(query, 0, sizeof *query);
    query->id = control;
    if (Ioctl(fd, VIDIOC_QUERYCTRL, query) < 0) {
        // EINVAL means the camera has no such control; any other failure leaves presence unknown.
        return errno == EINVAL ? Presence::kAbsent : Presence::kUnknown;
    }
    // A reply that describes a different id, or a disabled control, also counts as absent.
    if (query->id != control || (query->flags & V4L2_CTRL_FLAG_DISABLED) != 0) {
        return Presence::kAbsent;
    }
    return Presence::kPresent;
}

// An unknown presence counts as absent here.
bool HasControl(int fd, uint32_t control) {
    return ProbeControl(fd, control, nullptr) == Presence::kPresent;
}

}  // namespace

// A relative property number matches whatever the flags are, while an absolute one becomes its
// speed control only under kFlagsRelative. Roll is in no table, so it gives nothing.
std::optional<uint32_t> ControlFor(PropertySet set, int32_t property, uint32_t flags) {
    if (set == PropertySet::VideoProcAmp) {
        if (flags == kFlagsRelative) {
            return std::nullopt;  // the processing amplifier has no relative controls
        }
        for (const Row& row : kProcAmp) {
            if (row.property == property) {
                return row.control;
            }
        }
        return std::nullopt;
    }
    for (const RelativeRow& row : kCameraRelative) {
        if (row.relativeProperty == property ||
            (row.absoluteProperty == property && flags == kFlagsRelative)) {
            return row.control;
        }
    }
    for (const Row& row : kCameraAbsolute) {
        if (row.property == property) {
            return row.control;
        }
    }
    return std::nullopt;
}

std::optional<uint32_t> AutomaticCounterpart(uint32_t control) {
    for (const Row& row : kAutomatic) {
        // The cast compares against the manual control id stored in the int32_t field.
        if (row.property == static_cast<int32_t>(control)) {
            return row.control;
        }
    }
    return std::nullopt;
}

// Roll and white balance get their own mapping; every other property becomes one write to its
// ControlFor control. White balance under kFlagsAuto writes only the auto switch, with 1, and
// ignores `value`. Under kFlagsManual it turns auto off first, only if that switch exists, then
// writes the temperature. Any other flags write the temperature alone.
std::optional<std::vector<ControlWrite>> MapWrite(PropertySet set, int32_t property, int32_t value,
                                                  uint32_t flags) {
    if (set == PropertySet::CameraControl && property == kCameraControlRoll) {
        for (const auto& row : kOrientation) {
            if (row.roll == value) {
                return std::vector<ControlWrite>{{row.control, row.value}};
            }
        }
        return std::nullopt;
    }
    if (set == PropertySet::VideoProcAmp && property == kProcAmpWhiteBalance) {
        if (flags == kFlagsAuto) {
            return std::vector<ControlWrite>{{V4L2_CID_AUTO_WHITE_BALANCE, 1}};
        }
        if (flags == kFlagsManual) {
            return std::vector<ControlWrite>{{V4L2_CID_AUTO_WHITE_BALANCE, 0, true},
                                             {V4L2_CID_WHITE_BALANCE_TEMPERATURE, value}};
        }
        return std::vector<ControlWrite>{{V4L2_CID_WHITE_BALANCE_TEMPERATURE, value}};
    }
    std::optional<uint32_t> control = ControlFor(set, property, flags);
    if (!control) {
        return std::nullopt;
    }
    return std::vector<ControlWrite>{{*control, value}};
}

// `range` is filled only when the control is present and is left untouched otherwise.
Presence ProbeControl(int fd, uint32_t control, ControlRange* range) {
    v4l2_queryctrl query;
    const Presence presence = Describe(fd, control, &query);
    if (presence == Presence::kPresent && range) {
        *range = ControlRange{query.minimum, query.maximum, query.step, query.default_value};
    }
    return presence;
}

std::optional<ControlRange> QueryControl(int fd, uint32_t control) {
    ControlRange range;
    if (ProbeControl(fd, control, &range) != Presence::kPresent) {
        return std::nullopt;
    }
    return range;
}

std::optional<int32_t> ReadControl(int fd, uint32_t control) {
    v4l2_control value;
    std::memset(&value, 0, sizeof value);
    value.id = control;
    // A failed read gives no value rather than the zeroed field.
    if (Ioctl(fd, VIDIOC_G_CTRL, &value) < 0) {
        return std::nullopt;
    }
    return value.value;
}

bool WriteControl(int fd, uint32_t control, int32_t value) {
    v4l2_control write;
    std::memset(&write, 0, sizeof write);
    write.id = control;
    write.value = value;
    // Success only when the ioctl returns exactly 0.
    return Ioctl(fd, VIDIOC_S_CTRL, &write) == 0;
}

// The control is looked up with kFlagsAbsolute, so pan gives V4L2_CID_PAN_ABSOLUTE. A relative
// property number still maps to its speed control, because it matches regardless of flags. Outputs
// are written only on success and only through non-null pointers.
bool GetRange(int fd, PropertySet set, int32_t property, int32_t* minimum, int32_t* maximum,
              int32_t* step, int32_t* defaultValue, int32_t* capsFlags) {
    std::optional<uint32_t> control = ControlFor(set, property, kFlagsAbsolute);
    if (!control) {
        return false;
    }
    std::optional<ControlRange> range = QueryControl(fd, *control);
    if (!range) {
        return false;
    }
    std::optional<uint32_t> automatic = AutomaticCounterpart(*control);
    const bool hasAutomatic = automatic && HasControl(fd, *automatic);
    if (minimum)
        *minimum = range->minimum;
    if (maximum)
        *maximum = range->maximum;
    if (step)
        *step = range->step;
    if (defaultValue)
        *defaultValue = range->defaultValue;
    if (capsFlags)
        *capsFlags = hasAutomatic ? (kFlagsAuto | kFlagsManual) : kFlagsManual;
    return true;
}

bool Get(int fd, PropertySet set, int32_t property, int32_t* value, int32_t* flags) {
    std::optional<uint32_t> control = ControlFor(set, property, kFlagsAbsolute);
    if (!control) {
        return false;
    }
    std::optional<int32_t> current = ReadControl(fd, *control);
    if (!current) {
        return false;
    }
    // Manual unless the counterpart exists and reads non-zero; a failed read of the counterpart
    // keeps manual.
    int32_t mode = kFlagsManual;
    if (std::optional<uint32_t> automatic = AutomaticCounterpart(*control)) {
        std::optional<int32_t> on = ReadControl(fd, *automatic);
        if (on && *on != 0) {
            mode = kFlagsAuto;
        }
    }
    if (value)
        *value = *current;
    if (flags)
        *flags = mode;
    return true;
}

bool Set(int fd, const std::string& devnode, PropertySet set, int32_t property, int32_t value,
         uint32_t flags) {
    // The speed controls bypass MapWrite and go to MoveAxis, which also receives the device node.
    if (std::optional<uint32_t> control = ControlFor(set, property, flags)) {
        if (IsSpeedControl(*control)) {
            return MoveAxis(fd, devnode, *control, value);
        }
    }
    std::optional<std::vector<ControlWrite>> writes = MapWrite(set, property, value, flags);
    if (!writes) {
        return false;
    }
    for (const ControlWrite& write : *writes) {
        // An optional write is made only when the camera reports the control present.
        if (write.onlyIfPresent) {
            const Presence presence = ProbeControl(fd, write.control, nullptr);
            if (presence == Presence::kUnknown) {
                return false;  // nothing written rather than a write the camera may refuse
            }
            if (presence == Presence::kAbsent) {
                continue;
            }
        }
        // The first refused write stops the sequence; writes already made are not undone.
        if (!WriteControl(fd, write.control, write.value)) {
            return false;
        }
    }
    return true;
}

}  // namespace camera::v4l2
