// A scripted stand-in for the operating system: the test describes the devices, every call is
// recorded in order, pauses are recorded instead of slept, and any call can be made to fail.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "camera_platform.h"

namespace scripted {

// One control of a device, as its range and value queries report it.
struct Control {
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t step = 1;
    int32_t defaultValue = 0;
    int32_t current = 0;
    int32_t capsFlags = 2;
    int32_t currentFlags = 2;
};

// A video input device. A control missing from a map is one the camera lacks: every query
// and write of it fails.
struct Device {
    std::optional<std::string> path;  // "DevicePath"; empty optional: cannot be read
    std::optional<std::string> name;  // "FriendlyName"; empty optional: cannot be read
    bool present = true;              // false once unplugged: not enumerated, every call fails
    bool hasProperties = true;        // the property bag can be obtained
    bool bindable = true;             // binding delivers a filter
    bool hasProcAmp = true;
    bool hasKsControl = true;
    bool hasKsPropertySet = true;
    bool hasCameraControl = true;
    std::map<int32_t, Control> procAmp;        // by processing-amplifier property
    std::map<int32_t, Control> cameraControl;  // by camera-control property, relative ones too
};

// A camera with every control our cameras have, each with its own distinct range and values.
Device Camera(std::string path, std::string name);

// One write through the kernel-streaming property set, as it reached the device.
struct PropertyWrite {
    int device;
    camera::PropertySet set;
    uint32_t id;
    std::vector<uint8_t> instance;  // the instance data as handed over
    std::vector<uint8_t> property;  // the property data as handed over
    bool sameBuffer;                // one buffer served as both

    uint32_t Word(std::size_t index) const;  // a 32-bit word of the property data
    int32_t Value() const { return static_cast<int32_t>(Word(6)); }
    uint32_t Flags() const { return Word(7); }
};

// Installs itself as the camera platform for its lifetime.
class ScriptedPlatform : public camera::CameraPlatform {
public:
    explicit ScriptedPlatform(std::vector<Device> devices = {});
    ~ScriptedPlatform() override;
    ScriptedPlatform(const ScriptedPlatform&) = delete;
    ScriptedPlatform& operator=(const ScriptedPlatform&) = delete;

    // Makes the call with this key fail: every time (occurrence 0) or only its nth time (from 1).
    // Keys are the call records without their values: "EnumerateVideoInputDevices", "Next",
    // "dev0.BindToStorage", "dev0.Read(DevicePath)", "dev0.BindToObject", "dev0.QueryKsControl",
    // "dev0.procAmp.Get(8)", "dev0.cameraControl.Set(1)",
    // "dev0.ksPropertySet.Set(CameraControl,2)".
    void Fail(const std::string& key, int occurrence = 0);

    // Forgets every record so far, and the calls that failure occurrences count (the devices and
    // failures stay).
    void ClearRecords();

    // Records with this prefix, in order.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;

    // What the camera was asked after the session was last bound (its last facet query).
    std::vector<std::string> CallsAfterLastBind() const;

    // Platform objects (enumerations, monikers, property bags, filters, facets) not yet released.
    int LiveObjects() const { return liveObjects_; }

    std::vector<Device> devices;
    std::vector<std::string> calls;     // every call in order, e.g. "dev0.procAmp.Get(0)"
    std::vector<PropertyWrite> writes;  // every property-set write in order
    std::vector<int> pauses;            // every pause, in milliseconds
    std::string trace;                  // the debugger output, byte for byte
    std::string output;                 // standard output, byte for byte
    // Called with each call record as it is made, for tests that look at the world around it.
    std::function<void(const std::string&)> onCall;

    // The platform interface.
    void InitializeThread() override;
    void UninitializeThread() override;
    std::unique_ptr<camera::DeviceEnumerator> EnumerateVideoInputDevices() override;
    void Pause(int milliseconds) override;
    void Trace(const char* line) override;
    void Error(const char* line) override;

    // Used by the scripted platform objects.
    bool Call(const std::string& key, const std::string& detail = std::string());
    Device* Reachable(int device);
    void Created() { ++liveObjects_; }
    void Released(const std::string& record);

private:
    std::map<std::string, std::vector<int>> failures_;  // key -> occurrences (0: all)
    std::map<std::string, int> seen_;                   // key -> calls so far
    int liveObjects_ = 0;
};

}  // namespace scripted
