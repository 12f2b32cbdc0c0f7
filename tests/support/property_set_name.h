// The name a property set has in the records of the scripted and the recording platform, and in
// the keys that make a call fail.
#pragma once

#include "camera_platform.h"

namespace test_support {

// "VideoProcAmp" or "CameraControl".
const char* SetName(camera::PropertySet set);

}  // namespace test_support
