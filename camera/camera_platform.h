// The platform seam: every operating-system service that camera control needs, behind a small
// interface. DirectShow (Windows) and V4L2 (Linux) implement it; the tests script it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace camera {

// Property numbers of the processing amplifier (IAMVideoProcAmp / KSPROPERTY_VIDEOPROCAMP_*).
enum ProcAmpProperty : int32_t {
    kProcAmpBrightness = 0,
    kProcAmpContrast = 1,
    kProcAmpHue = 2,
    kProcAmpSaturation = 3,
    kProcAmpSharpness = 4,
    kProcAmpGamma = 5,
    kProcAmpWhiteBalance = 7,
    kProcAmpBacklightCompensation = 8,
    kProcAmpGain = 9,
    kProcAmpPowerlineFrequency = 13,
};

// Property numbers of the camera control (IAMCameraControl / KSPROPERTY_CAMERACONTROL_*).
enum CameraControlProperty : int32_t {
    kCameraControlPan = 0,
    kCameraControlTilt = 1,
    kCameraControlRoll = 2,
    kCameraControlZoom = 3,
    kCameraControlPanRelative = 10,
    kCameraControlTiltRelative = 11,
    kCameraControlZoomRelative = 13,
};

// Flags word of a write (KSPROPERTY_*_FLAGS_*).
enum PropertyFlags : uint32_t {
    kFlagsAbsolute = 0,
    kFlagsAuto = 1,
    kFlagsManual = 2,
    kFlagsRelative = 16,
};

// The two kernel-streaming property sets (PROPSETID_VIDCAP_VIDEOPROCAMP / _CAMERACONTROL).
enum class PropertySet { VideoProcAmp, CameraControl };

// The two string properties of a device's property bag.
enum class DeviceProperty { DevicePath, FriendlyName };

// Each interface object holds one reference to the platform object behind it; destroying the
// object gives that reference back. Calls that can fail return true on success.

// Range, value and write access of the processing amplifier or the camera control.
class ControlInterface {
public:
    virtual ~ControlInterface() = default;
    // Range, stepping delta, default and capability flags of a property.
    virtual bool GetRange(int32_t property, int32_t* minimum, int32_t* maximum, int32_t* step,
                          int32_t* defaultValue, int32_t* capsFlags) = 0;
    // Current value and flags of a property.
    virtual bool Get(int32_t property, int32_t* value, int32_t* flags) = 0;
    // Writes a property with the given flags.
    virtual bool Set(int32_t property, int32_t value, int32_t flags) = 0;
};

// The kernel-streaming control facet. Nothing calls it; holding it is part of a bound session.
class KsControl {
public:
    virtual ~KsControl() = default;
};

// Writes to a kernel-streaming property set.
class KsPropertySet {
public:
    virtual ~KsPropertySet() = default;
    // Writes `value` with `flags` to property `id` of `set`.
    virtual bool Set(PropertySet set, uint32_t id, int32_t value, uint32_t flags) = 0;
};

// A bound capture device (IBaseFilter). Each query returns a new reference or null.
class CameraFilter {
public:
    virtual ~CameraFilter() = default;
    virtual std::unique_ptr<ControlInterface> QueryVideoProcAmp() = 0;
    virtual std::unique_ptr<KsControl> QueryKsControl() = 0;
    virtual std::unique_ptr<KsPropertySet> QueryKsPropertySet() = 0;
    virtual std::unique_ptr<ControlInterface> QueryCameraControl() = 0;
};

// A device's property bag.
class PropertyBag {
public:
    virtual ~PropertyBag() = default;
    // The property as a narrow string in the system's code page; empty optional when it cannot
    // be read or converted.
    virtual std::optional<std::string> Read(DeviceProperty property) = 0;
};

// One video input device as the enumeration delivered it (a moniker).
class DeviceMoniker {
public:
    virtual ~DeviceMoniker() = default;
    // The device's property bag, or null when it cannot be obtained.
    virtual std::unique_ptr<PropertyBag> BindToStorage() = 0;
    // Binds the device's capture filter; null when binding fails.
    virtual std::unique_ptr<CameraFilter> BindToObject() = 0;
};

// One pass over the video input devices, in the system's order.
class DeviceEnumerator {
public:
    virtual ~DeviceEnumerator() = default;
    // The next device, or null when there is none left.
    virtual std::unique_ptr<DeviceMoniker> Next() = 0;
};

// The operating system as camera control sees it.
class CameraPlatform {
public:
    virtual ~CameraPlatform() = default;
    // Prepares the calling thread for device access (CoInitialize).
    virtual void InitializeThread() = 0;
    // Undoes one InitializeThread (CoUninitialize).
    virtual void UninitializeThread() = 0;
    // Starts a pass over the video input devices; null when the system has none or the
    // enumeration fails.
    virtual std::unique_ptr<DeviceEnumerator> EnumerateVideoInputDevices() = 0;
    // Blocks the calling thread.
    virtual void Pause(int milliseconds) = 0;
    // Writes a trace line to the debugger output.
    virtual void Trace(const char* line) = 0;
    // Writes an error line to standard output.
    virtual void Error(const char* line) = 0;
    // Ends every movement that the platform carries out by itself (the V4L2 back end's
    // steppers); called when a stop cannot reach the camera, so that no axis runs on.
    virtual void EndMovements() {}
};

// The platform that camera control uses: the system's, unless a test installed another.
CameraPlatform& Platform();

// The system's platform, built on first use. Each back end defines it.
std::unique_ptr<CameraPlatform> CreateSystemPlatform();

// Test-only: releases what the camera session holds (on the platform that gave it), zeroes the
// parameter table and installs `platform` (null goes back to the system's).
void UsePlatformForTesting(CameraPlatform* platform);

}  // namespace camera
