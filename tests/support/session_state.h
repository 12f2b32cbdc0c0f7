// Which members of the camera session are bound: the one way every test looks at the session.
#pragma once

#include <ostream>

namespace test_support {

// The session's members, in the order camera.h declares them.
struct SessionState {
    bool filter, procAmp, ksControl, ksPropertySet, cameraControl;

    bool operator==(const SessionState& o) const {
        return filter == o.filter && procAmp == o.procAmp && ksControl == o.ksControl &&
               ksPropertySet == o.ksPropertySet && cameraControl == o.cameraControl;
    }
    bool operator!=(const SessionState& o) const { return !(*this == o); }
    int Bound() const { return filter + procAmp + ksControl + ksPropertySet + cameraControl; }
};

// Also what GoogleTest prints for a session that is not as expected.
std::ostream& operator<<(std::ostream& os, const SessionState& s);

SessionState CurrentSession();

constexpr SessionState kEmptySession{false, false, false, false, false};
constexpr SessionState kOpenSession{true, true, true, true, true};

}  // namespace test_support
