// Shared helpers of the V4L2 back-end tests: a fixture with a fresh simulated system per test,
// the system platform installed and the camera state reset around each test.
#pragma once

#include <dirent.h>
#include <time.h>

#include <functional>
#include <memory>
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

// Open file descriptors of this process.
inline int OpenDescriptors() {
    int count = 0;
    DIR* directory = opendir("/proc/self/fd");
    if (!directory)
        return -1;
    while (dirent* entry = readdir(directory)) {
        if (entry->d_name[0] != '.')
            ++count;
    }
    closedir(directory);
    return count - 1;  // the directory's own descriptor
}

// The open descriptors once the simulated system has caught up: the ioctl handler runs in this
// process and closes its end of a closed node's connection shortly after the client does.
// Waits (up to two seconds) for the count to reach `expected`, and returns the last count.
inline int SettledDescriptors(int expected) {
    int count = OpenDescriptors();
    for (int i = 0; i < 200 && count != expected; ++i) {
        struct timespec pause = {0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
        count = OpenDescriptors();
    }
    return count;
}

// What an operation returned and printed on standard output and standard error.
struct Output {
    int result;
    std::string out;
    std::string err;
};

inline Output Captured(const std::function<int()>& operation) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Output output;
    output.result = operation();
    output.out = ::testing::internal::GetCapturedStdout();
    output.err = ::testing::internal::GetCapturedStderr();
    return output;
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
    bool SessionOpen() const { return cameraSession.filter != nullptr; }

    simulated_camera::SimulatedSystem system;
};

}  // namespace v4l2_test
