// Finds the camera among the video input devices and binds the session's control interfaces.
#include <string>
#include <utility>

#include "camera.h"

using camera::CameraPlatform;
using camera::DeviceEnumerator;
using camera::DeviceMoniker;
using camera::DeviceProperty;
using camera::Platform;
using camera::PropertyBag;

namespace {

// Our cameras carry one of these in their device path; tried in this order, case-sensitive.
const char* const kCameraPathPatterns[] = {"pid_8888", "pid_9999", "vid_5a17"};

bool IsCameraPath(const std::string& path) {
    for (const char* pattern : kCameraPathPatterns) {
        if (path.find(pattern) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The matching device of one search, with what is still held of the enumeration.
struct FoundCamera {
    std::unique_ptr<DeviceEnumerator> devices;
    std::unique_ptr<DeviceMoniker> moniker;
    std::unique_ptr<PropertyBag> properties;

    // The property bag first, then the moniker, then the enumeration.
    void Release() {
        properties.reset();
        moniker.reset();
        devices.reset();
    }
};

// The first device, in the system's order, whose path names our camera. Devices whose
// properties cannot be read are passed over; an unreadable path counts as empty.
bool FindCameraDevice(CameraPlatform& platform, FoundCamera* found) {
    platform.InitializeThread();
    std::unique_ptr<DeviceEnumerator> devices = platform.EnumerateVideoInputDevices();
    if (!devices) {
        return false;
    }
    while (std::unique_ptr<DeviceMoniker> moniker = devices->Next()) {
        std::unique_ptr<PropertyBag> properties = moniker->BindToStorage();
        if (!properties) {
            continue;
        }
        if (IsCameraPath(properties->Read(DeviceProperty::DevicePath).value_or(std::string()))) {
            found->devices = std::move(devices);
            found->moniker = std::move(moniker);
            found->properties = std::move(properties);
            return true;
        }
    }
    return false;
}

}  // namespace

void GetCameraName(std::string& name) {
    CameraPlatform& platform = Platform();
    FoundCamera found;
    if (FindCameraDevice(platform, &found)) {
        if (std::optional<std::string> friendlyName =
                found.properties->Read(DeviceProperty::FriendlyName)) {
            name = std::move(*friendlyName);
        }
        found.Release();
    }
    platform.UninitializeThread();
}

int FindCameraFilter(std::unique_ptr<camera::CameraFilter>* filter) {
    if (filter == nullptr) {
        return 0;
    }
    FoundCamera found;
    if (!FindCameraDevice(Platform(), &found)) {
        return 0;
    }
    // A failed bind leaves the filter null; the caller judges the bind by that.
    *filter = found.moniker->BindToObject();
    found.Release();
    return 1;
}

int OpenCamera() {
    CloseCamera();
    CameraSession& session = cameraSession;
    if (!FindCameraFilter(&session.filter)) {
        return 0;
    }
    if (session.filter) {
        session.procAmp = session.filter->QueryVideoProcAmp();
        session.ksControl = session.filter->QueryKsControl();
        session.ksPropertySet = session.filter->QueryKsPropertySet();
        session.cameraControl = session.filter->QueryCameraControl();
    }
    // A partly bound session stays held until the next close; callers stop at the 0.
    return session.ksPropertySet && session.cameraControl && session.procAmp && session.ksControl
               ? 1
               : 0;
}

void CloseCamera() {
    CameraSession& session = cameraSession;
    session.filter.reset();
    session.ksPropertySet.reset();
    session.ksControl.reset();
    session.cameraControl.reset();
    session.procAmp.reset();
}
