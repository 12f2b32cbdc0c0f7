// Finding the camera among the video input devices, naming it and binding the session.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "camera.h"
#include "camera_paths.h"
#include "scripted_platform.h"
#include "session_state.h"

using scripted::Camera;
using scripted::Device;
using scripted::ScriptedPlatform;
using test_support::CurrentSession;
using test_support::kCameraPath;
using test_support::kEmptySession;
using test_support::kOpenSession;
using test_support::kSecondCameraPath;
using test_support::kWebcamPath;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

namespace {

// A device with the shared webcam path, which the search never takes for the camera (see
// OnlyAWebcam), so tests put it first to make the search pass over it.
Device Webcam() {
    return Camera(kWebcamPath, "USB Webcam");
}

// Counts exact matches only, so a recorded call with added text, such as an argument in
// parentheses, is not counted.
int Count(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// Setups in which no device is the camera.
struct NoCameraCase {
    const char* label;
    std::vector<Device> devices;
    // When set, the scripted platform makes that named call fail before the search runs.
    const char* failing;  // a call made to fail, or null
};

// Lets gtest print a parameter by its label in failure messages.
void PrintTo(const NoCameraCase& c, std::ostream* os) {
    *os << c.label;
}

class NoCamera : public testing::TestWithParam<NoCameraCase> {};

TEST_P(NoCamera, LeavesTheNameAndTheSessionAlone) {
    ScriptedPlatform platform(GetParam().devices);
    if (GetParam().failing != nullptr) {
        platform.Fail(GetParam().failing);
    }
    std::string name = "unchanged";
    GetCameraName(name);
    EXPECT_EQ(name, "unchanged");
    // Naming enters and leaves the thread setup once each, even when it finds nothing or a call
    // fails.
    EXPECT_EQ(Count(platform.calls, "InitializeThread"), 1);
    EXPECT_EQ(Count(platform.calls, "UninitializeThread"), 1);

    // With no match the open binds nothing, leaves no object alive and prints nothing.
    EXPECT_EQ(OpenCamera(), 0);
    EXPECT_EQ(CurrentSession(), kEmptySession);
    EXPECT_THAT(platform.CallsStartingWith("dev0.BindToObject"), IsEmpty());
    EXPECT_EQ(platform.LiveObjects(), 0);
    EXPECT_EQ(platform.output, "");
}

// The generator makes each label the test's name, so labels must stay valid identifiers;
// PatternInUpperCaseOnly shows the path comparison is case sensitive, and the failing cases break
// the enumeration, its first Next, or dev0's property bag or path read.
INSTANTIATE_TEST_SUITE_P(
    Search, NoCamera,
    testing::Values(
        NoCameraCase{"NoDevice", {}, nullptr},
        NoCameraCase{
            "EnumerationFails", {Camera(kCameraPath, "PTZ")}, "EnumerateVideoInputDevices"},
        NoCameraCase{"OnlyAWebcam", {Webcam()}, nullptr},
        NoCameraCase{"PatternInUpperCaseOnly",
                     {Camera("\\\\?\\usb#VID_5A17&PID_8888&mi_00#6&1a#{65e8}", "PTZ")},
                     nullptr},
        NoCameraCase{"PathUnreadable", {Camera(kCameraPath, "PTZ")}, "dev0.Read(DevicePath)"},
        NoCameraCase{"PropertiesUnavailable", {Camera(kCameraPath, "PTZ")}, "dev0.BindToStorage"},
        NoCameraCase{"EnumerationEndsEarly", {Camera(kCameraPath, "PTZ")}, "Next"}),
    [](const testing::TestParamInfo<NoCameraCase>& info) { return info.param.label; });

class AnyPattern : public testing::TestWithParam<const char*> {};

TEST_P(AnyPattern, IdentifiesTheCamera) {
    // The webcam comes first, so the match is dev1, and both the name and the bind must come from
    // it.
    ScriptedPlatform platform({Webcam(), Camera(GetParam(), "PTZ Pro")});
    std::string name;
    GetCameraName(name);
    EXPECT_EQ(name, "PTZ Pro");
    EXPECT_EQ(OpenCamera(), 1);
    EXPECT_THAT(platform.CallsStartingWith("dev1.BindToObject"), ElementsAre("dev1.BindToObject"));
}

// Each string is accepted, the bare fragment included, so a path need not have the full
// device-path form to match.
INSTANTIATE_TEST_SUITE_P(Search, AnyPattern,
                         testing::Values("\\\\?\\usb#vid_1234&pid_8888&mi_00#1&2#{a}\\global",
                                         "\\\\?\\usb#vid_1234&pid_9999&mi_00#1&2#{a}\\global",
                                         "\\\\?\\usb#vid_5a17&pid_0001&mi_02#1&2#{a}\\global",
                                         "vid_5a17"));

TEST(Search, FirstMatchingDeviceInSystemOrderIsNamedAndBound) {
    ScriptedPlatform platform(
        {Webcam(), Camera(kCameraPath, "PTZ A"), Camera(kSecondCameraPath, "PTZ B")});
    std::string name;
    GetCameraName(name);
    EXPECT_EQ(name, "PTZ A");
    EXPECT_EQ(OpenCamera(), 1);
    // dev2 gets no call at all, so the search ends at the first match instead of reading the rest.
    EXPECT_THAT(platform.CallsStartingWith("dev2."), IsEmpty());
    EXPECT_THAT(platform.CallsStartingWith("dev0.BindToObject"), IsEmpty());
    EXPECT_THAT(platform.CallsStartingWith("dev1.BindToObject"), ElementsAre("dev1.BindToObject"));
}

TEST(Search, DevicesWhosePropertiesFailArePassedOver) {
    Device noProperties = Camera(kCameraPath, "broken");
    noProperties.hasProperties = false;
    Device noPath = Camera(kCameraPath, "pathless");
    noPath.path.reset();
    // A device without a property bag and one without a path come before the real camera; both are
    // skipped without ending the search.
    ScriptedPlatform platform({noProperties, noPath, Camera(kCameraPath, "PTZ")});
    std::string name;
    GetCameraName(name);
    EXPECT_EQ(name, "PTZ");
    EXPECT_EQ(OpenCamera(), 1);
    EXPECT_THAT(platform.CallsStartingWith("dev2.BindToObject"), Not(IsEmpty()));
    EXPECT_EQ(platform.LiveObjects(), 5);  // the session only
}

TEST(Name, ReadsTheFriendlyNameOfTheMatchAndReleasesEverything) {
    ScriptedPlatform platform({Webcam(), Camera(kCameraPath, "PTZ Camera")});
    std::string name;
    GetCameraName(name);
    EXPECT_EQ(name, "PTZ Camera");
    // Only the match has its friendly name read, each device's property bag is released before its
    // moniker, and the enumerator goes before the thread is uninitialised.
    EXPECT_THAT(
        platform.calls,
        ElementsAre("InitializeThread", "EnumerateVideoInputDevices", "Next", "dev0.BindToStorage",
                    "dev0.Read(DevicePath)", "dev0.Release(properties)", "dev0.Release(moniker)",
                    "Next", "dev1.BindToStorage", "dev1.Read(DevicePath)",
                    "dev1.Read(FriendlyName)", "dev1.Release(properties)", "dev1.Release(moniker)",
                    "Release(enumerator)", "UninitializeThread"));
    EXPECT_EQ(platform.LiveObjects(), 0);
    EXPECT_EQ(CurrentSession(), kEmptySession);
}

TEST(Name, UnreadableFriendlyNameLeavesTheCallersString) {
    ScriptedPlatform platform({Camera(kCameraPath, "PTZ")});
    // Failing only the friendly-name read shows the name is written only when that read succeeds,
    // and nothing leaks on that path.
    platform.Fail("dev0.Read(FriendlyName)");
    std::string name = "before";
    GetCameraName(name);
    EXPECT_EQ(name, "before");
    EXPECT_EQ(platform.LiveObjects(), 0);
}

TEST(Open, ClosesThenSearchesThenQueriesTheFourFacetsInOrder) {
    ScriptedPlatform platform({Camera(kCameraPath, "PTZ")});
    ASSERT_EQ(OpenCamera(), 1);
    // The bind happens while the match's properties are still held; the four facets are queried
    // only after the enumerator is released, in this fixed order.
    EXPECT_THAT(
        platform.calls,
        ElementsAre("InitializeThread", "EnumerateVideoInputDevices", "Next", "dev0.BindToStorage",
                    "dev0.Read(DevicePath)", "dev0.BindToObject", "dev0.Release(properties)",
                    "dev0.Release(moniker)", "Release(enumerator)", "dev0.QueryVideoProcAmp",
                    "dev0.QueryKsControl", "dev0.QueryKsPropertySet", "dev0.QueryCameraControl"));
    EXPECT_EQ(CurrentSession(), kOpenSession);

    // A second open gives back all five references before it searches again.
    platform.ClearRecords();
    ASSERT_EQ(OpenCamera(), 1);
    // Only the first six calls are checked: the filter is released first, then the facets in an
    // order unlike the query order, and only then does the new search begin.
    EXPECT_THAT(std::vector<std::string>(platform.calls.begin(), platform.calls.begin() + 6),
                ElementsAre("dev0.Release(filter)", "dev0.Release(ksPropertySet)",
                            "dev0.Release(ksControl)", "dev0.Release(cameraControl)",
                            "dev0.Release(procAmp)", "InitializeThread"));
    // Exactly the new session's five references are alive, so all the old ones were freed.
    EXPECT_EQ(platform.LiveObjects(), 5);
}

TEST(Open, FailedBindStillCountsAsFoundButOpensNothing) {
    Device camera = Camera(kCameraPath, "PTZ");
    camera.bindable = false;
    ScriptedPlatform platform({camera});
    std::unique_ptr<camera::CameraFilter> filter;
    // FindCameraFilter reports a match by its return value even though the bind failed and the
    // filter stays null.
    EXPECT_EQ(FindCameraFilter(&filter), 1);
    EXPECT_EQ(filter, nullptr);
    // Without a filter the open fails and queries no facet.
    EXPECT_EQ(OpenCamera(), 0);
    EXPECT_THAT(platform.CallsStartingWith("dev0.Query"), IsEmpty());
    EXPECT_EQ(CurrentSession(), kEmptySession);
}

TEST(Open, SearchWithoutMatchLeavesTheFilterArgumentUntouched) {
    ScriptedPlatform other({Camera(kCameraPath, "PTZ")});
    std::unique_ptr<camera::CameraFilter> filter;
    ASSERT_EQ(FindCameraFilter(&filter), 1);
    camera::CameraFilter* held = filter.get();

    // Changing the scripted path after the first search makes the same device stop matching.
    other.devices[0].path = "usb#vid_046d&pid_0825";
    EXPECT_EQ(FindCameraFilter(&filter), 0);
    // A search with no match keeps the caller's filter as it was, and a null argument is accepted.
    EXPECT_EQ(filter.get(), held);
    EXPECT_EQ(FindCameraFilter(nullptr), 0);
}

struct MissingFacet {
    const char* label;
    // A pointer to one of Device's facet flags, so one test body can switch off any facet.
    bool Device::*facet;
};

void PrintTo(const MissingFacet& c, std::ostream* os) {
    *os << c.label;
}

class OpenWithoutFacet : public testing::TestWithParam<MissingFacet> {};

TEST_P(OpenWithoutFacet, FailsAndKeepsWhatItBoundUntilTheNextClose) {
    Device camera = Camera(kCameraPath, "PTZ");
    camera.*GetParam().facet = false;
    ScriptedPlatform platform({camera});
    // The open fails but keeps the filter and the facets it got, releasing them only at the next
    // close.
    EXPECT_EQ(OpenCamera(), 0);
    EXPECT_EQ(platform.LiveObjects(), 4);  // the filter and three facets
    EXPECT_EQ(platform.output, "");

    // An operation that finds no complete session writes nothing to the camera.
    EXPECT_EQ(SetBrightness(10), 0);
    EXPECT_THAT(platform.writes, IsEmpty());

    // Close releases the partial session as it would a full one.
    CloseCamera();
    EXPECT_EQ(platform.LiveObjects(), 0);
    EXPECT_EQ(CurrentSession(), kEmptySession);
}

INSTANTIATE_TEST_SUITE_P(Open, OpenWithoutFacet,
                         testing::Values(MissingFacet{"ProcAmp", &Device::hasProcAmp},
                                         MissingFacet{"KsControl", &Device::hasKsControl},
                                         MissingFacet{"KsPropertySet", &Device::hasKsPropertySet},
                                         MissingFacet{"CameraControl", &Device::hasCameraControl}),
                         [](const testing::TestParamInfo<MissingFacet>& info) {
                             return info.param.label;
                         });

TEST(Close, EmptySessionIsLeftAsItIs) {
    ScriptedPlatform platform({Camera(kCameraPath, "PTZ")});
    CloseCamera();
    CloseCamera();
    // Closing an empty session makes no platform call at all, even twice.
    EXPECT_THAT(platform.calls, IsEmpty());
}

TEST(Open, EveryOpenInitialisesTheThreadAndNoneUninitialises) {
    ScriptedPlatform platform({Camera(kCameraPath, "PTZ")});
    OpenCamera();
    OpenCamera();
    // Each open sets up the thread again and never undoes it, unlike naming, which balances the
    // two.
    EXPECT_EQ(Count(platform.calls, "InitializeThread"), 2);
    EXPECT_EQ(Count(platform.calls, "UninitializeThread"), 0);
}

}  // namespace
