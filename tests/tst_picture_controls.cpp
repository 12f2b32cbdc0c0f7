// The start-up read of the parameter table and the reset of the picture to its defaults.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "camera.h"
#include "camera_paths.h"
#include "scripted_platform.h"

using scripted::Camera;
using scripted::Control;
using scripted::Device;
using scripted::ScriptedPlatform;
using test_support::kCameraPath;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

// Runs ReadCameraParameters and ResetPictureDefaults, which take no arguments, against a
// ScriptedPlatform that each test builds first; the platform records every call, pause and printed
// line and can be told to fail a named call. The read fills the shared cameraParameters table, and
// the reset writes back the defaults held there, reading first when no read has succeeded.
// Expected call lists follow one fixed property order, and LiveObjects shows whether the session
// was left open (5) or closed (0). kFailed is the one line both functions print when the call that
// decides their result fails.
const char kFailed[] = "Set Extension Property failed !\n";

// True only when the four compared fields of every row are zero; used to show that a read with no
// camera puts nothing into the table.
bool TableIsZero() {
    for (const CameraParameter& row : cameraParameters) {
        if (row.minimum != 0 || row.maximum != 0 || row.defaultValue != 0 || row.current != 0) {
            return false;
        }
    }
    return true;
}

// Compares the four table fields of a row with the scripted control; any other field of Control is
// not compared. The row number goes into each failure message.
void ExpectRow(CameraParameterRow row, const Control& control) {
    const CameraParameter& read = cameraParameters[row];
    EXPECT_EQ(read.minimum, control.minimum) << "row " << row;
    EXPECT_EQ(read.maximum, control.maximum) << "row " << row;
    EXPECT_EQ(read.defaultValue, control.defaultValue) << "row " << row;
    EXPECT_EQ(read.current, control.current) << "row " << row;
}

// The read makes eleven GetRange calls, one Pause(100), then eleven Get calls in the same property
// order, and prints nothing; five live objects show the session stays open after a successful
// read.
TEST(Read, RangesThenOnePauseThenValuesInCameraOrder) {
    ScriptedPlatform platform({Camera(kCameraPath, "PTZ")});
    ASSERT_EQ(ReadCameraParameters(), 1);

    std::vector<std::string> expected;
    for (const char* method : {"GetRange", "Get"}) {
        for (const char* property : {"procAmp.%(0)", "procAmp.%(9)", "procAmp.%(1)", "procAmp.%(3)",
                                     "procAmp.%(2)", "procAmp.%(4)", "procAmp.%(5)", "procAmp.%(7)",
                                     "procAmp.%(13)", "cameraControl.%(3)", "procAmp.%(8)"}) {
            std::string call = std::string("dev0.") + property;
            // Puts the method where the '%' is: "procAmp.%(0)" with "GetRange" becomes
            // "dev0.procAmp.GetRange(0)".
            call.replace(call.find('%'), 1, method);
            expected.push_back(call);
        }
        // The pause comes only between the two passes, never after the values.
        if (std::string(method) == "GetRange") {
            expected.push_back("Pause(100)");
        }
    }
    EXPECT_THAT(platform.CallsAfterLastBind(), ElementsAreArray(expected));
    EXPECT_EQ(platform.output, "");
    EXPECT_EQ(platform.LiveObjects(), 5);
}

// Pan and tilt have no query in the read's call list, so their rows must stay all zero.
TEST(Read, FillsEveryRowButPanAndTilt) {
    const Device camera = Camera(kCameraPath, "PTZ");
    ScriptedPlatform platform({camera});
    ASSERT_EQ(ReadCameraParameters(), 1);
    using namespace camera;
    ExpectRow(kRowBrightness, camera.procAmp.at(kProcAmpBrightness));
    ExpectRow(kRowContrast, camera.procAmp.at(kProcAmpContrast));
    ExpectRow(kRowSaturation, camera.procAmp.at(kProcAmpSaturation));
    ExpectRow(kRowHue, camera.procAmp.at(kProcAmpHue));
    ExpectRow(kRowSharpness, camera.procAmp.at(kProcAmpSharpness));
    ExpectRow(kRowGamma, camera.procAmp.at(kProcAmpGamma));
    ExpectRow(kRowWhiteBalance, camera.procAmp.at(kProcAmpWhiteBalance));
    ExpectRow(kRowZoom, camera.cameraControl.at(kCameraControlZoom));
    ExpectRow(kRowPowerlineFrequency, camera.procAmp.at(kProcAmpPowerlineFrequency));
    ExpectRow(kRowGain, camera.procAmp.at(kProcAmpGain));
    ExpectRow(kRowBacklightCompensation, camera.procAmp.at(kProcAmpBacklightCompensation));
    ExpectRow(kRowPan, Control{0, 0, 0, 0, 0});
    ExpectRow(kRowTilt, Control{0, 0, 0, 0, 0});
}

// With no camera the read returns 0 without printing, pausing or touching the table.
TEST(Read, WithoutCameraLeavesTheTableAtZero) {
    ScriptedPlatform platform;
    EXPECT_EQ(ReadCameraParameters(), 0);
    EXPECT_TRUE(TableIsZero());
    EXPECT_EQ(platform.output, "");
    EXPECT_THAT(platform.pauses, IsEmpty());
}

TEST(Read, OnlyTheLastValueQueryDecides) {
    // A camera without backlight compensation: the other rows are filled, the read fails.
    Device withoutBacklight = Camera(kCameraPath, "PTZ");
    // Without backlight compensation the last value query, procAmp 8, fails; that one failure
    // makes the result 0, prints kFailed and closes the session, while gamma, read earlier, is
    // still filled.
    withoutBacklight.procAmp.erase(camera::kProcAmpBacklightCompensation);
    {
        ScriptedPlatform platform({withoutBacklight});
        EXPECT_EQ(ReadCameraParameters(), 0);
        EXPECT_EQ(platform.output, kFailed);
        EXPECT_EQ(platform.LiveObjects(), 0);
        ExpectRow(kRowGamma, withoutBacklight.procAmp.at(camera::kProcAmpGamma));
        ExpectRow(kRowBacklightCompensation, Control{0, 0, 0, 0, 0});
    }
    // An earlier query failing passes silently and leaves its own field alone.
    ScriptedPlatform platform({Camera(kCameraPath, "PTZ")});
    // A failing brightness value query changes neither the result nor the output; the maximum of
    // 64 below shows that its range query still filled the row.
    platform.Fail("dev0.procAmp.Get(0)");
    EXPECT_EQ(ReadCameraParameters(), 1);
    EXPECT_EQ(platform.output, "");
    EXPECT_EQ(cameraParameters[kRowBrightness].current, 0);
    EXPECT_EQ(cameraParameters[kRowBrightness].maximum, 64);
}

// Builds the expected reset record: for each value, in the order zoom, then procAmp 0, 9, 1, 3, 2,
// 4, 5, 7, 13, 8, a Set line with that value and flags 0, then Pause(100). values may hold at most
// eleven entries, the size of writes; ResetCalls({100}) gives "dev0.cameraControl.Set(3) value=100
// flags=0" and "Pause(100)".
std::vector<std::string> ResetCalls(const std::vector<int32_t>& values) {
    const char* const writes[] = {"cameraControl.Set(3)", "procAmp.Set(0)", "procAmp.Set(9)",
                                  "procAmp.Set(1)",       "procAmp.Set(3)", "procAmp.Set(2)",
                                  "procAmp.Set(4)",       "procAmp.Set(5)", "procAmp.Set(7)",
                                  "procAmp.Set(13)",      "procAmp.Set(8)"};
    std::vector<std::string> calls;
    for (std::size_t i = 0; i < values.size(); ++i) {
        calls.push_back(std::string("dev0.") + writes[i] + " value=" + std::to_string(values[i]) +
                        " flags=0");
        calls.push_back("Pause(100)");
    }
    return calls;
}

TEST(Reset, ZoomThenTenPictureDefaultsEachFollowedByAPause) {
    ScriptedPlatform platform({Camera(kCameraPath, "PTZ")});
    ASSERT_EQ(ReadCameraParameters(), 1);
    // Clearing the records drops the read's calls and pauses, so only the reset's eleven writes
    // and eleven pauses remain.
    platform.ClearRecords();
    EXPECT_EQ(ResetPictureDefaults(), 1);
    // The defaults of zoom, brightness, gain, contrast, saturation, hue, sharpness, gamma, white
    // balance, power-line frequency and backlight compensation.
    EXPECT_THAT(platform.CallsAfterLastBind(),
                ElementsAreArray(ResetCalls({100, 0, 16, 32, 55, 0, 2, 150, 4600, 1, 1})));
    // One pause of 100 follows each write, eleven in all.
    EXPECT_EQ(platform.pauses, std::vector<int>(11, 100));
    EXPECT_EQ(platform.output, "");
}

// Defaults that no read has brought in are none of the camera's: a reset before a successful
// read asks the camera first, and writes only the defaults it reported.
TEST(Reset, BeforeAnyReadReadsTheCameraFirst) {
    ScriptedPlatform platform({Camera(kCameraPath, "PTZ")});
    EXPECT_EQ(ResetPictureDefaults(), 1);
    // Ten procAmp range queries show the reset ran the read itself; the writes then match those
    // made after an explicit read.
    EXPECT_EQ(platform.CallsStartingWith("dev0.procAmp.GetRange").size(), 10u);
    EXPECT_THAT(platform.CallsAfterLastBind(),
                ElementsAreArray(ResetCalls({100, 0, 16, 32, 55, 0, 2, 150, 4600, 1, 1})));
    EXPECT_EQ(platform.output, "");
}

TEST(Reset, BeforeAnyReadWritesNoDefaultTheCameraDidNotReport) {
    ScriptedPlatform platform({Camera(kCameraPath, "PTZ")});
    platform.Fail("dev0.procAmp.GetRange(9)");  // gain: no default known
    platform.Fail("dev0.procAmp.Get(8)");       // the read as a whole fails
    // The failed read still prints its line, yet the reset returns 1 because it writes every
    // default that is known.
    EXPECT_EQ(ResetPictureDefaults(), 1);
    std::vector<std::string> expected = ResetCalls({100, 0, 16, 32, 55, 0, 2, 150, 4600, 1, 1});
    // Entries 0 and 1 are the zoom write and its pause, 2 and 3 brightness, 4 and 5 gain, so
    // erasing [4, 6) removes only the gain write and its pause.
    expected.erase(expected.begin() + 4, expected.begin() + 6);  // no gain write, no pause for it
    EXPECT_THAT(platform.CallsAfterLastBind(), ElementsAreArray(expected));
    EXPECT_EQ(platform.output, kFailed);  // the read's own line

    // With no default known at all, nothing is written and the reset fails.
    ScriptedPlatform silent({Camera(kCameraPath, "PTZ")});
    // Every range query the reset's read makes fails here, so no default is known; the reset
    // returns 0 and neither interface sees a Set.
    for (int property : {0, 1, 2, 3, 4, 5, 7, 8, 9, 13}) {
        silent.Fail("dev0.procAmp.GetRange(" + std::to_string(property) + ")");
    }
    silent.Fail("dev0.cameraControl.GetRange(3)");
    EXPECT_EQ(ResetPictureDefaults(), 0);
    EXPECT_THAT(silent.CallsStartingWith("dev0.procAmp.Set"), IsEmpty());
    EXPECT_THAT(silent.CallsStartingWith("dev0.cameraControl.Set"), IsEmpty());
}

TEST(Reset, OnlyTheLastWriteDecides) {
    {
        ScriptedPlatform platform({Camera(kCameraPath, "PTZ")});
        ASSERT_EQ(ReadCameraParameters(), 1);
        platform.ClearRecords();
        // When the last write, procAmp 8, fails, the reset returns 0, prints kFailed and closes
        // the session; each write is still followed by its pause.
        platform.Fail("dev0.procAmp.Set(8)");
        EXPECT_EQ(ResetPictureDefaults(), 0);
        EXPECT_EQ(platform.output, kFailed);
        EXPECT_EQ(platform.pauses.size(), 11u);
        EXPECT_EQ(platform.LiveObjects(), 0);
    }
    ScriptedPlatform platform({Camera(kCameraPath, "PTZ")});
    ASSERT_EQ(ReadCameraParameters(), 1);
    platform.ClearRecords();
    // Failed writes before the last one, zoom and power-line frequency here, print nothing and
    // leave the result at 1.
    platform.Fail("dev0.cameraControl.Set(3)");
    platform.Fail("dev0.procAmp.Set(13)");
    EXPECT_EQ(ResetPictureDefaults(), 1);
    EXPECT_EQ(platform.output, "");
    EXPECT_EQ(platform.pauses.size(), 11u);
}

// With no camera the reset returns 0 without pausing or printing.
TEST(Reset, WithoutCameraDoesNothing) {
    ScriptedPlatform platform;
    EXPECT_EQ(ResetPictureDefaults(), 0);
    EXPECT_THAT(platform.pauses, IsEmpty());
    EXPECT_EQ(platform.output, "");
}

}  // namespace
