// The single-write rule shared by the picture setters and the movements.
#include "property_write.h"

#include "camera.h"

namespace camera {

int WriteSessionProperty(PropertySet set, uint32_t id, int32_t value, uint32_t flags,
                         const char* trace, const char* error) {
    CameraPlatform& platform = Platform();
    // Traced before the session opens, so the line shows even with no camera attached.
    if (trace != nullptr) {
        platform.Trace(trace);
    }
    if (!OpenCamera()) {
        return 0;
    }
    if (cameraSession.ksPropertySet->Set(set, id, value, flags)) {
        return 1;
    }
    if (error != nullptr) {
        platform.Error(error);
    }
    CloseCamera();
    return 0;
}

int FailSequence() {
    Platform().Error(kExtensionPropertyFailed);
    CloseCamera();
    return 0;
}

}  // namespace camera

void SettleCamera() {
    camera::Platform().Pause(camera::kSettleMs);
}
