// The V4L2 platform (Linux): the system's platform on Linux.
#include <chrono>
#include <cstdio>
#include <thread>

#include "camera_platform.h"

namespace camera {
namespace {

class V4l2Platform final : public CameraPlatform {
public:
    void InitializeThread() override {}
    void UninitializeThread() override {}
    std::unique_ptr<DeviceEnumerator> EnumerateVideoInputDevices() override { return nullptr; }
    void Pause(int milliseconds) override {
        if (milliseconds > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        }
    }
    void Trace(const char* line) override { std::fputs(line, stderr); }
    void Error(const char* line) override {
        std::fputs(line, stdout);
        std::fflush(stdout);
    }
};

}  // namespace

std::unique_ptr<CameraPlatform> CreateSystemPlatform() { return std::make_unique<V4l2Platform>(); }

}  // namespace camera
