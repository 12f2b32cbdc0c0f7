// Packing of the kernel-streaming request (see property_request.h).
#include "property_request.h"

namespace camera {

PropertyRequest PackPropertyRequest(int32_t value, uint32_t flags) {
    PropertyRequest request{};
    request.value = value;
    request.flags = flags;
    return request;
}

}  // namespace camera
