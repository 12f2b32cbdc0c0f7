// Shared helpers of the V4L2 back-end tests: a fixture with a fresh simulated system per test,
// the system platform installed and the camera state reset around each test.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camera.h"
#include "camera_platform.h"
#include "simulated_camera.h"

namespace v4l2_test {

// The video input devices one enumeration delivers, with their path and name.
struct Delivered {
    std::string path;
    std::optional<std::string> name;
};

inline std::vector<Delivered> Enumerate(camera::CameraPlatform& platform) {
    std::vector<Delivered> delivered;
    std::unique_ptr<camera::DeviceEnumerator> devices = platform.EnumerateVideoInputDevices();
    if (!devices) {
        return delivered;
    }
    while (std::unique_ptr<camera::DeviceMoniker> moniker = devices->Next()) {
        std::unique_ptr<camera::PropertyBag> bag = moniker->BindToStorage();
        if (!bag) {
            ADD_FAILURE() << "no property bag";
            continue;
        }
        delivered.push_back({bag->Read(camera::DeviceProperty::DevicePath).value_or("<none>"),
                             bag->Read(camera::DeviceProperty::FriendlyName)});
    }
    return delivered;
}

// The first video input device one enumeration delivers; null when there is none.
inline std::unique_ptr<camera::DeviceMoniker> FirstDevice(camera::CameraPlatform& platform) {
    std::unique_ptr<camera::DeviceEnumerator> devices = platform.EnumerateVideoInputDevices();
    return devices ? devices->Next() : nullptr;
}

inline std::vector<std::string> Paths(const std::vector<Delivered>& delivered) {
    std::vector<std::string> paths;
    for (const Delivered& d : delivered)
        paths.push_back(d.path);
    return paths;
}

// The camera name as the window gets it.
inline std::string CameraName(std::string initial = "") {
    GetCameraName(initial);
    return initial;
}

class V4l2Test : public ::testing::Test {
protected:
    void SetUp() override { camera::UsePlatformForTesting(nullptr); }
    // The session is released before the simulated system goes away.
    void TearDown() override { camera::UsePlatformForTesting(nullptr); }

    camera::CameraPlatform& platform() { return camera::Platform(); }

    simulated_camera::SimulatedSystem system;
};

}  // namespace v4l2_test
