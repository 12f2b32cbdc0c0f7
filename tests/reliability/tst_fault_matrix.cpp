// The fault matrix on the scripted platform: every operation is run once cleanly and its calls
// recorded; then each recorded call that can fail is failed in turn, and the result, the error
// line, the session and the platform objects still held must be what the failure rules give.
#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camera.h"
#include "camera_operations.h"
#include "camera_paths.h"
#include "scripted_platform.h"
#include "session_state.h"

using reliability::AllOperations;
using reliability::Effect;
using reliability::Operation;
using scripted::ScriptedPlatform;
using test_support::CurrentSession;
using test_support::kEmptySession;
using test_support::kOpenSession;
using test_support::SessionState;

namespace {

// A webcam that does not match comes first, so that passing over a device is part of every run.
std::vector<scripted::Device> Devices() {
    return {scripted::Camera(test_support::kWebcamPath, "Webcam C270"),
            scripted::Camera(test_support::kCameraPath, "PTZ Camera")};
}
const char kDecoy[] = "dev0.";
const char kCamera[] = "dev1.";

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The record without its " value=... flags=..." detail: the key that Fail takes.
std::string KeyOf(const std::string& record) {
    return record.substr(0, record.find(' '));
}

// Platform services that report no failure (thread set-up, pauses, output, releases).
bool CanFail(const std::string& key) {
    return key != "InitializeThread" && key != "UninitializeThread" && key != "Trace" &&
           key != "Error" && !StartsWith(key, "Pause(") &&
           key.find("Release(") == std::string::npos;
}

struct Fault {
    const Operation* operation;
    std::string key;
    int occurrence;  // of the key within the run, from 1
    Effect effect;
    SessionState session;  // after the operation
    std::string label;
};

void PrintTo(const Fault& fault, std::ostream* os) {
    *os << fault.operation->name << ": " << fault.key << " #" << fault.occurrence << " ("
        << reliability::EffectName(fault.effect) << ")";
}

// What failing the call does, by the search rules and the rule that only an operation's last
// call decides its outcome.
Effect EffectOf(const std::string& key, bool deciding) {
    if (key == "EnumerateVideoInputDevices" || key == "Next") {
        return Effect::NoCamera;  // the enumeration ends without a match
    }
    if (StartsWith(key, kDecoy)) {
        return Effect::None;  // a device that does not match anyway is passed over
    }
    const std::string call = key.substr(std::string(kCamera).size());
    if (call == "BindToStorage" || call == "Read(DevicePath)")
        return Effect::NoCamera;
    if (call == "Read(FriendlyName)")
        return Effect::NameUnread;
    if (call == "BindToObject")
        return Effect::NoFilter;
    if (StartsWith(call, "Query"))
        return Effect::Partial;
    return deciding ? Effect::Decides : Effect::None;
}

SessionState SessionAfter(const Operation& operation, Effect effect, const std::string& key) {
    if (operation.searchOnly) {
        return kEmptySession;  // the name search binds nothing
    }
    switch (effect) {
        case Effect::None:
            return kOpenSession;
        case Effect::Partial: {
            SessionState session = kOpenSession;
            const std::string query = key.substr(key.find("Query") + 5);
            session.procAmp = query != "VideoProcAmp";
            session.ksControl = query != "KsControl";
            session.ksPropertySet = query != "KsPropertySet";
            session.cameraControl = query != "CameraControl";
            return session;
        }
        default:
            return kEmptySession;
    }
}

// The operation's own state to start from, then a platform that has recorded nothing yet.
void Prepare(const Operation& operation, ScriptedPlatform& platform) {
    if (operation.prepare) {
        operation.prepare();
    }
    platform.ClearRecords();
}

std::vector<std::string> CleanRun(const Operation& operation) {
    ScriptedPlatform platform(Devices());
    Prepare(operation, platform);
    operation.run();
    return platform.calls;
}

// The matrix: one fault per failable call of each operation's clean run.
std::vector<Fault> Faults() {
    std::vector<Fault> faults;
    for (const Operation& operation : AllOperations()) {
        const std::vector<std::string> calls = CleanRun(operation);
        // The deciding call is the last failable call once the session is bound; the name
        // search binds nothing and has none.
        std::size_t deciding = calls.size();
        for (std::size_t i = operation.searchOnly ? 0 : calls.size();
             i-- > 0 && KeyOf(calls[i]).find(".Query") == std::string::npos;) {
            if (CanFail(KeyOf(calls[i]))) {
                deciding = i;
                break;
            }
        }
        std::map<std::string, int> seen;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const std::string key = KeyOf(calls[i]);
            const int occurrence = ++seen[key];
            if (!CanFail(key)) {
                continue;
            }
            const Effect effect = EffectOf(key, i == deciding);
            std::string label = std::string(operation.name) + "_" + std::to_string(i) + "_" + key;
            std::replace_if(
                label.begin(), label.end(), [](char c) { return !std::isalnum(c) && c != '_'; },
                '_');
            faults.push_back(
                {&operation, key, occurrence, effect, SessionAfter(operation, effect, key), label});
        }
    }
    return faults;
}

class FaultMatrix : public testing::TestWithParam<Fault> {};

TEST_P(FaultMatrix, FailedCallGivesTheResultErrorLineAndSessionOfTheRules) {
    const Fault& fault = GetParam();
    const Operation& operation = *fault.operation;
    std::string cleanTrace;
    {
        ScriptedPlatform clean(Devices());
        Prepare(operation, clean);
        ASSERT_EQ(operation.run(), 1) << "the clean run must succeed";
        cleanTrace = clean.trace;
    }

    ScriptedPlatform platform(Devices());
    Prepare(operation, platform);
    platform.Fail(fault.key, fault.occurrence);
    const int result = operation.run();

    std::vector<std::string> keys;
    for (const std::string& call : platform.calls)
        keys.push_back(KeyOf(call));
    ASSERT_GE(std::count(keys.begin(), keys.end(), fault.key), fault.occurrence)
        << "the failing call was never made";

    const bool succeeds = fault.effect == Effect::None;
    EXPECT_EQ(result, succeeds ? 1 : 0);
    EXPECT_EQ(platform.output, fault.effect == Effect::Decides ? operation.error : "");
    EXPECT_EQ(platform.trace, cleanTrace) << "trace lines do not depend on the camera";
    EXPECT_EQ(CurrentSession(), fault.session);
    // Every object held belongs to the session; closing it gives everything back.
    EXPECT_EQ(platform.LiveObjects(), fault.session.Bound());
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "InitializeThread") -
                  std::count(keys.begin(), keys.end(), "UninitializeThread"),
              operation.searchOnly ? 0 : 1)
        << "the name search undoes its thread set-up; a bind keeps it";
    CloseCamera();
    EXPECT_EQ(platform.LiveObjects(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryRecordedCall, FaultMatrix, testing::ValuesIn(Faults()),
                         [](const testing::TestParamInfo<Fault>& info) {
                             return info.param.label;
                         });

}  // namespace
