// Pan, tilt and zoom: absolute zoom, the orientation commands, the home position and the
// press-and-hold movements.
#include "camera.h"
#include "property_write.h"

using namespace camera;

namespace {

int WriteCameraControl(uint32_t id, int32_t value, uint32_t flags, const char* trace = nullptr) {
    return WriteSessionProperty(PropertySet::CameraControl, id, value, flags, trace,
                                kExtensionPropertyFailed);
}

// Relative movements: +1 or -1 starts moving along the axis, 0 stops it.
int Move(uint32_t axis, int32_t direction, const char* trace = nullptr) {
    const int result = WriteCameraControl(axis, direction, kFlagsRelative, trace);
    if (direction == 0 && result == 0) {
        // The camera could not be found or refused the stop: what the platform moves by itself
        // must not run on.
        Platform().EndMovements();
    }
    return result;
}

}  // namespace

int SetZoom(int32_t value) {
    return WriteCameraControl(kCameraControlZoom, value, kFlagsAbsolute);
}

int SetRoll(int32_t value) {
    // The roll property carries the orientation commands in its low 16 bits.
    return WriteCameraControl(kCameraControlRoll, static_cast<uint16_t>(value), kFlagsAbsolute);
}

int GoHome() {
    if (!OpenCamera()) {
        return 0;
    }
    struct Axis {
        CameraParameterRow row;
        int32_t property;
    };
    constexpr Axis kAxes[] = {{kRowZoom, kCameraControlZoom},
                              {kRowPan, kCameraControlPan},
                              {kRowTilt, kCameraControlTilt}};
    ControlInterface& control = *cameraSession.cameraControl;
    // One capabilities word serves all three ranges: the writes pass whatever the last query left.
    int32_t capsFlags = 0;
    for (const Axis& axis : kAxes) {
        CameraParameter& row = cameraParameters[axis.row];
        int32_t step = 0;
        if (control.GetRange(axis.property, &row.minimum, &row.maximum, &step, &row.defaultValue,
                             &capsFlags)) {
            row.reported = true;
        }
        SettleCamera();
    }
    bool lastWrite = false;
    for (const Axis& axis : kAxes) {
        lastWrite = control.Set(axis.property, cameraParameters[axis.row].defaultValue, capsFlags);
        SettleCamera();
    }
    return lastWrite ? 1 : FailSequence();
}

int MoveUpStart() {
    return Move(kCameraControlTiltRelative, -1, "MoveUp Start!!!\r\n");
}

int MoveDownStart() {
    return Move(kCameraControlTiltRelative, +1, "MoveeDown Start!!!\r\n");
}

int MoveLeftStart() {
    return Move(kCameraControlPanRelative, -1, "MoveLeft Start!!!\r\n");
}

int MoveRightStart() {
    return Move(kCameraControlPanRelative, +1, "MoveRight Start!!!\r\n");
}

int ZoomInStart() {
    return Move(kCameraControlZoomRelative, +1);
}

int ZoomOutStart() {
    return Move(kCameraControlZoomRelative, -1);
}

int MoveUpStop() {
    return Move(kCameraControlTiltRelative, 0, "MoveUp Stop!!!\r\n");
}

int MoveDownStop() {
    return Move(kCameraControlTiltRelative, 0, "MoveDown Stop!!!\r\n");
}

int MoveLeftStop() {
    return Move(kCameraControlPanRelative, 0, "MoveLeft Stop!!!\r\n");
}

int MoveRightStop() {
    return Move(kCameraControlPanRelative, 0, "MoveRight Stop!!!\r\n");
}

int ZoomStop() {
    return Move(kCameraControlZoomRelative, 0);
}
