// The home position: fresh ranges for zoom, pan and tilt, then each axis sent to its default.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "camera.h"
#include "camera_paths.h"
#include "scripted_platform.h"

using scripted::Camera;
using scripted::Device;
using scripted::ScriptedPlatform;
using test_support::kCameraPath;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Zoom, pan and tilt report different capability flags, so the flags sent show whose they are.
Device HomingCamera() {
    Device camera = Camera(kCameraPath, "PTZ");
    // The tests below show the first two values as minimum and maximum, the fourth as default and
    // the last as capability flags: zoom 4, pan 3, tilt 1.
    camera.cameraControl[camera::kCameraControlZoom] = {10, 40, 1, 12, 30, 4};
    camera.cameraControl[camera::kCameraControlPan] = {-90, 90, 1, 5, 60, 3};
    camera.cameraControl[camera::kCameraControlTilt] = {-20, 70, 1, -4, 50, 1};
    return camera;
}

TEST(Home, ThreeRangesThenThreeWritesEachFollowedByAPause) {
    ScriptedPlatform platform({HomingCamera()});
    cameraParameters[kRowZoom].current = 777;
    EXPECT_EQ(GoHome(), 1);
    // Ranges are read zoom, pan, tilt (indices 3, 0, 1), then the defaults written in the same
    // order, each call followed by Pause(100); every write carries tilt's flags, 1, because its
    // range was read last.
    EXPECT_THAT(platform.CallsAfterLastBind(),
                ElementsAre("dev0.cameraControl.GetRange(3)", "Pause(100)",
                            "dev0.cameraControl.GetRange(0)", "Pause(100)",
                            "dev0.cameraControl.GetRange(1)", "Pause(100)",
                            "dev0.cameraControl.Set(3) value=12 flags=1", "Pause(100)",
                            "dev0.cameraControl.Set(0) value=5 flags=1", "Pause(100)",
                            "dev0.cameraControl.Set(1) value=-4 flags=1", "Pause(100)"));
    EXPECT_EQ(platform.output, "");

    const CameraParameter& zoom = cameraParameters[kRowZoom];
    EXPECT_EQ(zoom.minimum, 10);
    EXPECT_EQ(zoom.maximum, 40);
    EXPECT_EQ(zoom.defaultValue, 12);
    // The 777 set beforehand survives, so homing updates only minimum, maximum and default, never
    // current.
    EXPECT_EQ(zoom.current, 777);
    const CameraParameter& pan = cameraParameters[kRowPan];
    EXPECT_EQ(pan.minimum, -90);
    EXPECT_EQ(pan.maximum, 90);
    EXPECT_EQ(pan.defaultValue, 5);
    EXPECT_EQ(pan.current, 0);
    EXPECT_EQ(cameraParameters[kRowTilt].defaultValue, -4);
    EXPECT_EQ(cameraParameters[kRowTilt].current, 0);
}

struct CapabilitiesCase {
    const char* label;
    std::vector<const char*> failingRanges;
    int32_t flags;  // what the three writes pass
};

void PrintTo(const CapabilitiesCase& c, std::ostream* os) {
    *os << c.label;
}

class HomeCapabilities : public testing::TestWithParam<CapabilitiesCase> {};

TEST_P(HomeCapabilities, WritesPassWhatTheLastSuccessfulRangeQueryLeft) {
    ScriptedPlatform platform({HomingCamera()});
    for (const char* range : GetParam().failingRanges) {
        platform.Fail(range);
    }
    EXPECT_EQ(GoHome(), 1);
    // Defaults come from the table rather than fixed numbers because a failed range query leaves
    // that row's default untouched.
    const std::string flags = " flags=" + std::to_string(GetParam().flags);
    EXPECT_THAT(platform.CallsStartingWith("dev0.cameraControl.Set"),
                ElementsAre("dev0.cameraControl.Set(3) value=" +
                                std::to_string(cameraParameters[kRowZoom].defaultValue) + flags,
                            "dev0.cameraControl.Set(0) value=" +
                                std::to_string(cameraParameters[kRowPan].defaultValue) + flags,
                            "dev0.cameraControl.Set(1) value=" +
                                std::to_string(cameraParameters[kRowTilt].defaultValue) + flags));
    // All six pauses happen whether or not range queries fail.
    EXPECT_EQ(platform.pauses, std::vector<int>(6, 100));
}

// Each failing range keeps the flags of the previous successful query: with tilt failing the
// writes use pan's 3, with pan too zoom's 4, and 0 when none succeeds.
INSTANTIATE_TEST_SUITE_P(
    Home, HomeCapabilities,
    testing::Values(
        CapabilitiesCase{"Tilt", {}, 1},
        CapabilitiesCase{"PanWhenTiltFails", {"dev0.cameraControl.GetRange(1)"}, 3},
        CapabilitiesCase{"ZoomWhenPanAndTiltFail",
                         {"dev0.cameraControl.GetRange(1)", "dev0.cameraControl.GetRange(0)"},
                         4},
        CapabilitiesCase{"ZeroWhenAllFail",
                         {"dev0.cameraControl.GetRange(1)", "dev0.cameraControl.GetRange(0)",
                          "dev0.cameraControl.GetRange(3)"},
                         0}),
    [](const testing::TestParamInfo<CapabilitiesCase>& info) { return info.param.label; });

TEST(Home, OnlyTheTiltWriteDecides) {
    {
        ScriptedPlatform platform({HomingCamera()});
        platform.Fail("dev0.cameraControl.Set(1)");
        EXPECT_EQ(GoHome(), 0);
        // A failing tilt write alone makes homing fail and print this, still after all six pauses
        // and with nothing left alive.
        EXPECT_EQ(platform.output, "Set Extension Property failed !\n");
        EXPECT_EQ(platform.pauses.size(), 6u);
        EXPECT_EQ(platform.LiveObjects(), 0);
    }
    // A camera without pan or zoom still has its tilt sent home.
    Device tiltOnly = HomingCamera();
    tiltOnly.cameraControl.erase(camera::kCameraControlPan);
    tiltOnly.cameraControl.erase(camera::kCameraControlZoom);
    ScriptedPlatform platform({tiltOnly});
    // With pan and zoom removed, only tilt's range and write succeed, and homing still reports
    // success.
    EXPECT_EQ(GoHome(), 1);
    EXPECT_EQ(platform.output, "");
    // The device's own tilt value shows the write reached it: -4 is tilt's default.
    EXPECT_EQ(platform.devices[0].cameraControl[camera::kCameraControlTilt].current, -4);
}

TEST(Home, WithoutCameraDoesNothing) {
    ScriptedPlatform platform;
    // With no device, homing returns 0 before any pause or output.
    EXPECT_EQ(GoHome(), 0);
    EXPECT_THAT(platform.pauses, IsEmpty());
    EXPECT_EQ(platform.output, "");
}

}  // namespace
