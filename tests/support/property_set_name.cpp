// The property sets' names in call records.
#include "property_set_name.h"

namespace test_support {

const char* SetName(camera::PropertySet set) {
    return set == camera::PropertySet::VideoProcAmp ? "VideoProcAmp" : "CameraControl";
}

}  // namespace test_support
