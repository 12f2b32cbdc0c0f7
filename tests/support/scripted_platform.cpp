// The scripted platform's objects: each records its calls and its release on the platform.
#include "scripted_platform.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "camera.h"
#include "property_request.h"
#include "property_set_name.h"

namespace scripted {

using camera::PropertySet;
using test_support::SetName;

namespace {

// For example, device 2 gives the prefix "dev2.".
std::string DevicePrefix(int device) {
    return "dev" + std::to_string(device) + ".";
}

// Every platform object holds one reference, recorded when it is given back.
class Object {
public:
    // Calls Created() at construction, and at destruction hands its release record to Released(),
    // so every object's end shows up in `calls`.
    Object(ScriptedPlatform& platform, std::string release)
        : platform_(platform), release_(std::move(release)) {
        platform_.Created();
    }
    ~Object() { platform_.Released(release_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

protected:
    ScriptedPlatform& platform_;

private:
    std::string release_;
};

// Serves the procAmp or the cameraControl table of one device. The device is looked up again on
// every call, so a device marked absent later makes the calls fail.
class ControlFacet : public camera::ControlInterface, Object {
public:
    // The release record is, for example, "dev0.Release(cameraControl)".
    ControlFacet(ScriptedPlatform& platform, int device, bool cameraControl)
        : Object(platform, DevicePrefix(device) + "Release(" + Name(cameraControl) + ")"),
          device_(device),
          cameraControl_(cameraControl) {}

    bool GetRange(int32_t property, int32_t* minimum, int32_t* maximum, int32_t* step,
                  int32_t* defaultValue, int32_t* capsFlags) override {
        // A null control means the call failed, was scripted to fail or reached no such property.
        // None of the outputs are written then.
        Control* control = Find("GetRange", property);
        if (control == nullptr) {
            return false;
        }
        *minimum = control->minimum;
        *maximum = control->maximum;
        *step = control->step;
        *defaultValue = control->defaultValue;
        *capsFlags = control->capsFlags;
        return true;
    }

    bool Get(int32_t property, int32_t* value, int32_t* flags) override {
        Control* control = Find("Get", property);
        if (control == nullptr) {
            return false;
        }
        *value = control->current;
        *flags = control->currentFlags;
        return true;
    }

    // The value and flags go into the call record as detail, for example "dev0.procAmp.Set(8)
    // value=5 flags=2". The key that can be failed leaves them out.
    bool Set(int32_t property, int32_t value, int32_t flags) override {
        Control* control = Find(
            "Set", property, "value=" + std::to_string(value) + " flags=" + std::to_string(flags));
        if (control == nullptr) {
            return false;
        }
        // The value is stored as given, with no check against the minimum, maximum or step.
        control->current = value;
        control->currentFlags = flags;
        return true;
    }

private:
    static std::string Name(bool cameraControl) {
        return cameraControl ? "cameraControl" : "procAmp";
    }

    // The control that a call reaches, or null when the call fails.
    Control* Find(const char* method, int32_t property, const std::string& detail = {}) {
        // The key, for example "dev1.cameraControl.GetRange(11)", is both the record's name and
        // what failures and occurrence counts are looked up by.
        const std::string key = DevicePrefix(device_) + Name(cameraControl_) + "." + method + "(" +
                                std::to_string(property) + ")";
        if (!platform_.Call(key, detail)) {
            return nullptr;
        }
        // Call comes first, so a call is recorded even when the device is gone.
        Device* device = platform_.Reachable(device_);
        if (device == nullptr) {
            return nullptr;
        }
        // A property missing from the table gives null, which makes the method return false.
        auto& controls = cameraControl_ ? device->cameraControl : device->procAmp;
        auto found = controls.find(property);
        return found == controls.end() ? nullptr : &found->second;
    }

    int device_;
    bool cameraControl_;
};

// Has no calls of its own; all it leaves is its release record.
class KsControlFacet : public camera::KsControl, Object {
public:
    KsControlFacet(ScriptedPlatform& platform, int device)
        : Object(platform, DevicePrefix(device) + "Release(ksControl)") {}
};

class KsPropertySetFacet : public camera::KsPropertySet, Object {
public:
    KsPropertySetFacet(ScriptedPlatform& platform, int device)
        : Object(platform, DevicePrefix(device) + "Release(ksPropertySet)"), device_(device) {}

    bool Set(PropertySet set, uint32_t id, int32_t value, uint32_t flags) override {
        // Recorded as the DirectShow back end hands it to Windows.
        camera::SendPropertyRequest(value, flags, [&](const camera::PropertyData& data) {
            platform_.writes.push_back({device_, set, id, Bytes(data.instance, data.instanceLength),
                                        Bytes(data.property, data.propertyLength),
                                        data.instance == data.property});
            return true;
        });
        const std::string key = DevicePrefix(device_) + "ksPropertySet.Set(" + SetName(set) + "," +
                                std::to_string(id) + ")";
        if (!platform_.Call(key,
                            "value=" + std::to_string(value) + " flags=" + std::to_string(flags))) {
            return false;
        }
        Device* device = platform_.Reachable(device_);
        if (device == nullptr) {
            return false;
        }
        // The set decides which table the id is looked up in; an id missing from it fails the Set.
        auto& controls = set == PropertySet::VideoProcAmp ? device->procAmp : device->cameraControl;
        auto control = controls.find(static_cast<int32_t>(id));
        if (control == controls.end()) {
            return false;
        }
        control->second.current = value;
        control->second.currentFlags = static_cast<int32_t>(flags);
        return true;
    }

private:
    // Null data gives an empty vector, whatever the length says.
    static std::vector<uint8_t> Bytes(const void* data, uint32_t length) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        return data == nullptr ? std::vector<uint8_t>()
                               : std::vector<uint8_t>(bytes, bytes + length);
    }

    int device_;
};

class Filter : public camera::CameraFilter, Object {
public:
    Filter(ScriptedPlatform& platform, int device)
        : Object(platform, DevicePrefix(device) + "Release(filter)"), device_(device) {}

    std::unique_ptr<camera::ControlInterface> QueryVideoProcAmp() override {
        return Query(&Device::hasProcAmp, "QueryVideoProcAmp")
                   ? std::make_unique<ControlFacet>(platform_, device_, false)
                   : nullptr;
    }
    std::unique_ptr<camera::KsControl> QueryKsControl() override {
        return Query(&Device::hasKsControl, "QueryKsControl")
                   ? std::make_unique<KsControlFacet>(platform_, device_)
                   : nullptr;
    }
    std::unique_ptr<camera::KsPropertySet> QueryKsPropertySet() override {
        return Query(&Device::hasKsPropertySet, "QueryKsPropertySet")
                   ? std::make_unique<KsPropertySetFacet>(platform_, device_)
                   : nullptr;
    }
    std::unique_ptr<camera::ControlInterface> QueryCameraControl() override {
        return Query(&Device::hasCameraControl, "QueryCameraControl")
                   ? std::make_unique<ControlFacet>(platform_, device_, true)
                   : nullptr;
    }

private:
    // The query is recorded and can be failed. After that, it succeeds only while the device is
    // reachable and has the facet that the member pointer names.
    bool Query(bool Device::*facet, const char* name) {
        if (!platform_.Call(DevicePrefix(device_) + name)) {
            return false;
        }
        Device* device = platform_.Reachable(device_);
        return device != nullptr && device->*facet;
    }

    int device_;
};

class PropertyBag : public camera::PropertyBag, Object {
public:
    PropertyBag(ScriptedPlatform& platform, int device)
        : Object(platform, DevicePrefix(device) + "Release(properties)"), device_(device) {}

    std::optional<std::string> Read(camera::DeviceProperty property) override {
        const bool path = property == camera::DeviceProperty::DevicePath;
        if (!platform_.Call(DevicePrefix(device_) +
                            (path ? "Read(DevicePath)" : "Read(FriendlyName)"))) {
            return std::nullopt;
        }
        Device* device = platform_.Reachable(device_);
        if (device == nullptr) {
            return std::nullopt;
        }
        // Both device properties are returned as stored, with no check for an empty string.
        return path ? device->path : device->name;
    }

private:
    int device_;
};

class Moniker : public camera::DeviceMoniker, Object {
public:
    Moniker(ScriptedPlatform& platform, int device)
        : Object(platform, DevicePrefix(device) + "Release(moniker)"), device_(device) {}

    std::unique_ptr<camera::PropertyBag> BindToStorage() override {
        if (!platform_.Call(DevicePrefix(device_) + "BindToStorage")) {
            return nullptr;
        }
        Device* device = platform_.Reachable(device_);
        // Binding storage also needs the device's hasProperties flag.
        if (device == nullptr || !device->hasProperties) {
            return nullptr;
        }
        return std::make_unique<PropertyBag>(platform_, device_);
    }

    std::unique_ptr<camera::CameraFilter> BindToObject() override {
        if (!platform_.Call(DevicePrefix(device_) + "BindToObject")) {
            return nullptr;
        }
        Device* device = platform_.Reachable(device_);
        // Binding the filter also needs the device's bindable flag.
        if (device == nullptr || !device->bindable) {
            return nullptr;
        }
        return std::make_unique<Filter>(platform_, device_);
    }

private:
    int device_;
};

class Enumerator : public camera::DeviceEnumerator, Object {
public:
    // The release record has no device prefix.
    explicit Enumerator(ScriptedPlatform& platform) : Object(platform, "Release(enumerator)") {}

    // A failed Next returns null without moving on. next_ survives between calls, so an enumerator
    // hands out each device at most once, and it skips devices that are not present.
    std::unique_ptr<camera::DeviceMoniker> Next() override {
        if (!platform_.Call("Next")) {
            return nullptr;
        }
        while (next_ < static_cast<int>(platform_.devices.size())) {
            const int device = next_++;
            if (platform_.Reachable(device) != nullptr) {
                return std::make_unique<Moniker>(platform_, device);
            }
        }
        return nullptr;
    }

private:
    int next_ = 0;
};

}  // namespace

// Reads the index-th 32-bit word of the property bytes in host byte order; a word that would run
// past the end gives 0. With 12 bytes, index 2 fits because (2+1)×4 = 12, but index 3 gives 0.
uint32_t PropertyWrite::Word(std::size_t index) const {
    uint32_t word = 0;
    if ((index + 1) * sizeof word <= property.size()) {
        std::memcpy(&word, property.data() + index * sizeof word, sizeof word);
    }
    return word;
}

// Builds a device with fixed procAmp and cameraControl tables. Every procAmp row has a current
// value that differs from its default, so reads of the two can be told apart.
Device Camera(std::string path, std::string name) {
    using namespace camera;
    Device device;
    device.path = std::move(path);
    device.name = std::move(name);
    // minimum, maximum, step, default, current, capabilities
    device.procAmp = {
        {kProcAmpBrightness, {-64, 64, 1, 0, 12, 2}},
        {kProcAmpContrast, {0, 95, 1, 32, 41, 2}},
        {kProcAmpHue, {-2000, 2000, 1, 0, 150, 2}},
        {kProcAmpSaturation, {0, 100, 1, 55, 62, 2}},
        {kProcAmpSharpness, {0, 7, 1, 2, 5, 2}},
        {kProcAmpGamma, {100, 300, 1, 150, 180, 2}},
        {kProcAmpWhiteBalance, {2800, 6500, 10, 4600, 5200, 3}},
        {kProcAmpBacklightCompensation, {0, 2, 1, 1, 2, 2}},
        {kProcAmpGain, {0, 255, 1, 16, 64, 2}},
        {kProcAmpPowerlineFrequency, {0, 2, 1, 1, 2, 2}},
    };
    device.cameraControl = {
        {kCameraControlPan, {-170, 170, 1, 0, 30, 2}},
        {kCameraControlTilt, {-30, 90, 1, 0, -10, 2}},
        {kCameraControlRoll, {0, 65535, 1, 0, 0, 2}},
        {kCameraControlZoom, {100, 400, 1, 100, 250, 2}},
        {kCameraControlPanRelative, {-1, 1, 1, 0, 0, 2}},
        {kCameraControlTiltRelative, {-1, 1, 1, 0, 0, 2}},
        {kCameraControlZoomRelative, {-1, 1, 1, 0, 0, 2}},
    };
    return device;
}

// Installs itself as the platform, then starts from empty records and occurrence counts.
ScriptedPlatform::ScriptedPlatform(std::vector<Device> devices) : devices(std::move(devices)) {
    camera::UsePlatformForTesting(this);
    ClearRecords();
}

ScriptedPlatform::~ScriptedPlatform() {
    camera::UsePlatformForTesting(nullptr);
}

// Occurrence 0 fails every call with this key. A number n fails only the n-th call counted since
// the last ClearRecords, and one key can list several.
void ScriptedPlatform::Fail(const std::string& key, int occurrence) {
    failures_[key].push_back(occurrence);
}

void ScriptedPlatform::ClearRecords() {
    calls.clear();
    writes.clear();
    pauses.clear();
    trace.clear();
    output.clear();
    seen_.clear();  // a failure's occurrence counts from here
}

std::vector<std::string> ScriptedPlatform::CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> matching;
    for (const std::string& call : calls) {
        if (call.compare(0, prefix.size(), prefix) == 0) {
            matching.push_back(call);
        }
    }
    return matching;
}

// Finds the last record ending in ".QueryCameraControl" (19 characters) and returns the records
// after it. When there is none, bound is rend() and the whole list is returned.
std::vector<std::string> ScriptedPlatform::CallsAfterLastBind() const {
    auto bound = std::find_if(calls.rbegin(), calls.rend(), [](const std::string& call) {
        return call.size() > 19 && call.compare(call.size() - 19, 19, ".QueryCameraControl") == 0;
    });
    // The reverse iterator's base() points one past the record found, so the query itself is left
    // out.
    return std::vector<std::string>(bound.base(), calls.end());
}

bool ScriptedPlatform::Call(const std::string& key, const std::string& detail) {
    // onCall sees the record as soon as it is made, before the failure decision.
    calls.push_back(detail.empty() ? key : key + " " + detail);
    if (onCall) {
        onCall(calls.back());
    }
    // Every call with the key is counted, including the ones that fail.
    const int occurrence = ++seen_[key];
    auto failure = failures_.find(key);
    if (failure == failures_.end()) {
        return true;
    }
    for (int failing : failure->second) {
        if (failing == 0 || failing == occurrence) {
            return false;
        }
    }
    return true;
}

Device* ScriptedPlatform::Reachable(int device) {
    // Out-of-range indices and devices marked not present are both unreachable.
    if (device < 0 || device >= static_cast<int>(devices.size()) || !devices[device].present) {
        return nullptr;
    }
    return &devices[device];
}

// Releases cannot be failed and do not add to any occurrence count. They only add a record and
// lower the live-object count.
void ScriptedPlatform::Released(const std::string& record) {
    calls.push_back(record);
    if (onCall) {
        onCall(record);
    }
    --liveObjects_;
}

void ScriptedPlatform::InitializeThread() {
    // The result is ignored; thread setup is only recorded.
    Call("InitializeThread");
}

void ScriptedPlatform::UninitializeThread() {
    Call("UninitializeThread");
}

std::unique_ptr<camera::DeviceEnumerator> ScriptedPlatform::EnumerateVideoInputDevices() {
    // Even with no devices the call is recorded, but no enumerator comes back.
    if (!Call("EnumerateVideoInputDevices") || devices.empty()) {
        return nullptr;
    }
    return std::make_unique<Enumerator>(*this);
}

void ScriptedPlatform::Pause(int milliseconds) {
    // No sleep happens: the pause is kept in `pauses` and recorded as a call such as "Pause(20)".
    pauses.push_back(milliseconds);
    Call("Pause(" + std::to_string(milliseconds) + ")");
}

void ScriptedPlatform::Trace(const char* line) {
    // Lines are appended with nothing between them; error lines collect in `output` instead.
    trace += line;
    Call("Trace");
}

void ScriptedPlatform::Error(const char* line) {
    output += line;
    Call("Error");
}

}  // namespace scripted
