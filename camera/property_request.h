// The 40-byte request that the Windows kernel-streaming property set receives for one write,
// packed here alone: the DirectShow back end sends it, the tests record it as sent.
#pragma once

#include <cstddef>
#include <cstdint>

namespace camera {

// The KSPROPERTY_VIDEOPROCAMP_S and KSPROPERTY_CAMERACONTROL_S layout plus one spare word.
struct PropertyRequest {
    uint32_t header[6];  // KSPROPERTY: set, id and request flags travel as separate arguments
    int32_t value;
    uint32_t flags;
    uint32_t capabilities;
    uint32_t reserved;
};
static_assert(sizeof(PropertyRequest) == 40, "the property set expects 40 bytes");
static_assert(offsetof(PropertyRequest, value) == 24 && offsetof(PropertyRequest, flags) == 28,
              "value and flags are words 6 and 7");

// The request of one write: `value` in word 6, `flags` in word 7, every other word zero.
PropertyRequest PackPropertyRequest(int32_t value, uint32_t flags);

// The instance and property data that IKsPropertySet::Set receives for one write.
struct PropertyData {
    void* instance;
    uint32_t instanceLength;
    void* property;
    uint32_t propertyLength;
};

// Calls `send(const PropertyData&)` for one write and returns what it returns. One request
// serves as both the instance and the property data. The DirectShow back end and the tests that
// record its writes both come through here, so what a test records is what Windows gets.
template <typename Send>
bool SendPropertyRequest(int32_t value, uint32_t flags, Send&& send) {
    PropertyRequest request = PackPropertyRequest(value, flags);
    const auto length = static_cast<uint32_t>(sizeof request);
    return send(PropertyData{&request, length, &request, length});
}

}  // namespace camera
