// A platform that records the seam calls that camera control makes of another platform (the
// system's), with their arguments and results, and records pauses instead of sleeping.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "camera_platform.h"

namespace recording {

// One call through the seam.
struct SeamCall {
    enum Kind { Enumerate, Next, BindToStorage, Read, BindToObject, Query, GetRange, Get, Set };
    Kind kind;
    std::string name;  // e.g. "procAmp.Get(8)", "ksPropertySet.Set(CameraControl,11)"
    camera::PropertySet set = camera::PropertySet::VideoProcAmp;
    int32_t property = 0;
    int32_t value = 0;
    uint32_t flags = 0;
    bool succeeded = false;
};

class RecordingPlatform : public camera::CameraPlatform {
public:
    // Installs itself in front of `inner` for its lifetime.
    explicit RecordingPlatform(camera::CameraPlatform& inner);
    ~RecordingPlatform() override;
    RecordingPlatform(const RecordingPlatform&) = delete;
    RecordingPlatform& operator=(const RecordingPlatform&) = delete;

    // The seam call under way, as an index into `calls`; -1 between calls.
    static int Current();

    std::vector<SeamCall> calls;
    std::vector<int> pauses;

    void InitializeThread() override { inner_.InitializeThread(); }
    void UninitializeThread() override { inner_.UninitializeThread(); }
    std::unique_ptr<camera::DeviceEnumerator> EnumerateVideoInputDevices() override;
    void Pause(int milliseconds) override { pauses.push_back(milliseconds); }
    void Trace(const char* line) override { inner_.Trace(line); }
    void Error(const char* line) override { inner_.Error(line); }
    void EndMovements() override { inner_.EndMovements(); }

    // Used by the recording objects: opens a call record and makes it current.
    int Begin(SeamCall call);
    // Closes the current call record with its result and returns the result.
    bool End(int index, bool succeeded);

private:
    camera::CameraPlatform& inner_;
};

}  // namespace recording
