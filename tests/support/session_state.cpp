// The session as camera control holds it.
#include "session_state.h"

#include "camera.h"

namespace test_support {

// Streams the five members in field order; without boolalpha set on the stream each bool prints as
// 1 or 0, e.g. "{filter 1, procAmp 0, ksControl 0, ksPropertySet 0, cameraControl 0}".
std::ostream& operator<<(std::ostream& os, const SessionState& s) {
    return os << "{filter " << s.filter << ", procAmp " << s.procAmp << ", ksControl "
              << s.ksControl << ", ksPropertySet " << s.ksPropertySet << ", cameraControl "
              << s.cameraControl << "}";
}

// Reads the global cameraSession and counts a member as bound when its pointer is non-null; it
// neither changes nor releases anything.
SessionState CurrentSession() {
    return {cameraSession.filter != nullptr, cameraSession.procAmp != nullptr,
            cameraSession.ksControl != nullptr, cameraSession.ksPropertySet != nullptr,
            cameraSession.cameraControl != nullptr};
}

}  // namespace test_support
