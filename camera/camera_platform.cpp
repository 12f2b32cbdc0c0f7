// Chooses the platform that camera control talks to, and holds the process-wide camera state.
#include "camera_platform.h"

#include "camera.h"

// Neither is ever destroyed: the session stays bound until the process exits, and releasing
// platform objects during static destruction could run after the platform has shut down.
CameraSession& cameraSession = *new CameraSession;
CameraParameterTable& cameraParameters = *new CameraParameterTable{};
bool cameraParametersRead = false;

namespace camera {
namespace {
CameraPlatform* installedPlatform = nullptr;
}  // namespace

CameraPlatform& Platform() {
    if (installedPlatform != nullptr) {
        return *installedPlatform;
    }
    static CameraPlatform* const system = CreateSystemPlatform().release();
    return *system;
}

void UsePlatformForTesting(CameraPlatform* platform) {
    CloseCamera();
    cameraParameters = CameraParameterTable{};
    cameraParametersRead = false;
    installedPlatform = platform;
}

}  // namespace camera
