// The control table of the V4L2 back end, through the seam: each property of the processing
// amplifier and the camera control reaches its V4L2 control with its value, the flags choose
// absolute, relative, automatic or manual, and range and value queries report the camera.
#include <cerrno>

#include <linux/videodev2.h>

#include <gmock/gmock.h>

#include "v4l2_test_support.h"

using camera::CameraFilter;
using camera::ControlInterface;
using camera::KsPropertySet;
using camera::PropertySet;
using simulated_camera::PtzCamera;
using simulated_camera::Write;

namespace {

// Checks the V4L2 back end's control table through the three interfaces a bound filter hands out:
// the processing amplifier, the camera control and the property set. The fixture adds one PTZ
// camera at node 0, binds the first device and keeps all three interfaces for the test. Each write
// that reaches the simulated camera is logged as a V4L2 control with a value, and Pairs reduces
// that log for comparison. kAbsoluteRows and kRelativeRows give the expected mapping, and further
// tests cover white balance's automatic switch, roll mapped to the flip controls, and queries and
// writes that must fail without reaching the camera. Row is one absolute mapping: property set,
// property id, and the V4L2 control it must reach.
struct Row {
    PropertySet set;
    int32_t property;
    uint32_t control;
};

// docs/design.md, "Linux: how the camera is reached": the absolute rows.
const Row kAbsoluteRows[] = {
    {PropertySet::VideoProcAmp, camera::kProcAmpBrightness, V4L2_CID_BRIGHTNESS},
    {PropertySet::VideoProcAmp, camera::kProcAmpContrast, V4L2_CID_CONTRAST},
    {PropertySet::VideoProcAmp, camera::kProcAmpHue, V4L2_CID_HUE},
    {PropertySet::VideoProcAmp, camera::kProcAmpSaturation, V4L2_CID_SATURATION},
    {PropertySet::VideoProcAmp, camera::kProcAmpSharpness, V4L2_CID_SHARPNESS},
    {PropertySet::VideoProcAmp, camera::kProcAmpGamma, V4L2_CID_GAMMA},
    {PropertySet::VideoProcAmp, camera::kProcAmpWhiteBalance, V4L2_CID_WHITE_BALANCE_TEMPERATURE},
    {PropertySet::VideoProcAmp, camera::kProcAmpBacklightCompensation,
     V4L2_CID_BACKLIGHT_COMPENSATION},
    {PropertySet::VideoProcAmp, camera::kProcAmpGain, V4L2_CID_GAIN},
    {PropertySet::VideoProcAmp, camera::kProcAmpPowerlineFrequency, V4L2_CID_POWER_LINE_FREQUENCY},
    {PropertySet::CameraControl, camera::kCameraControlPan, V4L2_CID_PAN_ABSOLUTE},
    {PropertySet::CameraControl, camera::kCameraControlTilt, V4L2_CID_TILT_ABSOLUTE},
    {PropertySet::CameraControl, camera::kCameraControlZoom, V4L2_CID_ZOOM_ABSOLUTE},
};

// The relative rows: relative property, its absolute property, the V4L2 control.
const struct {
    // relative is the relative property id; absolute is the absolute property that, given relative
    // flags, reaches the same speed control.
    int32_t relative;
    int32_t absolute;
    uint32_t control;
} kRelativeRows[] = {
    {camera::kCameraControlPanRelative, camera::kCameraControlPan, V4L2_CID_PAN_SPEED},
    {camera::kCameraControlTiltRelative, camera::kCameraControlTilt, V4L2_CID_TILT_SPEED},
    {camera::kCameraControlZoomRelative, camera::kCameraControlZoom, V4L2_CID_ZOOM_CONTINUOUS},
};

std::string Describe(const Row& row) {
    // Failure label such as "procAmp 0".
    return std::string(row.set == PropertySet::VideoProcAmp ? "procAmp " : "cameraControl ") +
           std::to_string(row.property);
}

// (control, value) of each write that reached the camera.
std::vector<std::pair<uint32_t, int32_t>> Pairs(const std::vector<Write>& writes) {
    // Keeps only control and value; the error of a refused write is dropped, so such a write still
    // shows as a pair.
    std::vector<std::pair<uint32_t, int32_t>> pairs;
    for (const Write& w : writes)
        pairs.emplace_back(w.control, w.value);
    return pairs;
}

using Pair = std::pair<uint32_t, int32_t>;

// The value a row's write sends: the camera refuses a menu index outside its menu (power line
// 0..2), and clamps any other value, so only the menu needs one it takes.
int32_t MenuIndexOr(const Row& row, int32_t value) {
    // For the power-line row, the 1000 + 13 used below becomes 1.
    return row.control == V4L2_CID_POWER_LINE_FREQUENCY ? 1 : value;
}

class Controls : public v4l2_test::V4l2Test {
protected:
    void SetUp() override {
        // Each test starts with one camera bound; a failed ASSERT inside Bind is fatal, so gtest
        // skips the test body.
        V4l2Test::SetUp();
        id = system.AddCamera(PtzCamera(0, 1));
        Bind();
    }
    void TearDown() override {
        // The interfaces and filter are released before the base fixture tears down the simulated
        // system.
        Unbind();
        V4l2Test::TearDown();
    }
    void Bind() {
        auto moniker = v4l2_test::FirstDevice(platform());
        ASSERT_NE(moniker, nullptr);
        filter = moniker->BindToObject();
        ASSERT_NE(filter, nullptr);
        procAmp = filter->QueryVideoProcAmp();
        cameraControl = filter->QueryCameraControl();
        ksPropertySet = filter->QueryKsPropertySet();
        ASSERT_TRUE(procAmp && cameraControl && ksPropertySet);
    }
    void Unbind() {
        // The interfaces go before the filter they were queried from.
        procAmp.reset();
        cameraControl.reset();
        ksPropertySet.reset();
        filter.reset();
    }
    ControlInterface& Interface(PropertySet set) {
        // Any set other than VideoProcAmp selects the camera control.
        return set == PropertySet::VideoProcAmp ? *procAmp : *cameraControl;
    }
    bool KsSet(PropertySet set, uint32_t id, int32_t value, uint32_t flags) {
        return ksPropertySet->Set(set, id, value, flags);
    }

    // The simulated camera's index from AddCamera.
    int id = -1;
    std::unique_ptr<CameraFilter> filter;
    std::unique_ptr<ControlInterface> procAmp, cameraControl;
    std::unique_ptr<KsPropertySet> ksPropertySet;
};

TEST_F(Controls, EveryAbsoluteRowWritesItsControlThroughThePropertySet) {
    for (const Row& row : kAbsoluteRows) {
        // White balance is left out because its flags select different writes.
        if (row.control == V4L2_CID_WHITE_BALANCE_TEMPERATURE)
            continue;  // flags: own test
        for (uint32_t flags : {0u, 2u, 3u}) {
            system.ClearWrites(id);
            // The value is 1000 plus the property id, except power line, which gets 1; each of
            // flags 0, 2 and 3 must give exactly one write of that value to the row's control.
            const int32_t value = MenuIndexOr(row, 1000 + row.property);
            EXPECT_TRUE(KsSet(row.set, row.property, value, flags)) << Describe(row);
            EXPECT_THAT(Pairs(system.Writes(id)), ::testing::ElementsAre(Pair(row.control, value)))
                << Describe(row) << " flags " << flags;
        }
    }
}

TEST_F(Controls, EveryAbsoluteRowWritesItsControlThroughItsInterface) {
    for (const Row& row : kAbsoluteRows) {
        if (row.control == V4L2_CID_WHITE_BALANCE_TEMPERATURE)
            continue;
        system.ClearWrites(id);
        // Negative values (-5 minus the property id), sent through each row's own interface with
        // flags 0.
        const int32_t value = MenuIndexOr(row, -5 - row.property);
        EXPECT_TRUE(Interface(row.set).Set(row.property, value, 0)) << Describe(row);
        EXPECT_THAT(Pairs(system.Writes(id)), ::testing::ElementsAre(Pair(row.control, value)))
            << Describe(row);
    }
}

TEST_F(Controls, RangeAndValueOfEveryAbsoluteRow) {
    for (const Row& row : kAbsoluteRows) {
        const auto control = system.GetControl(id, row.control);
        ASSERT_TRUE(control) << Describe(row);
        // The -1 sentinels show any output the call left unwritten; caps is filled but not
        // compared here.
        int32_t minimum = -1, maximum = -1, step = -1, defaultValue = -1, caps = -1;
        ASSERT_TRUE(Interface(row.set).GetRange(row.property, &minimum, &maximum, &step,
                                                &defaultValue, &caps))
            << Describe(row);
        // The range matches the simulated control field for field, and Get returns its current
        // value.
        EXPECT_EQ(minimum, control->minimum) << Describe(row);
        EXPECT_EQ(maximum, control->maximum) << Describe(row);
        EXPECT_EQ(step, control->step) << Describe(row);
        EXPECT_EQ(defaultValue, control->defaultValue) << Describe(row);
        int32_t value = -1, flags = -1;
        ASSERT_TRUE(Interface(row.set).Get(row.property, &value, &flags)) << Describe(row);
        EXPECT_EQ(value, control->value) << Describe(row);
    }
}

TEST_F(Controls, CapabilityFlagsTellWhetherAnAutomaticCounterpartExists) {
    // Returns the capability flags that GetRange reports for one property.
    const auto caps = [&](PropertySet set, int32_t property) {
        int32_t minimum, maximum, step, defaultValue, flags = -1;
        EXPECT_TRUE(
            Interface(set).GetRange(property, &minimum, &maximum, &step, &defaultValue, &flags));
        return flags;
    };
    EXPECT_EQ(caps(PropertySet::VideoProcAmp, camera::kProcAmpWhiteBalance), 3);
    EXPECT_EQ(caps(PropertySet::VideoProcAmp, camera::kProcAmpBrightness), 3);
    EXPECT_EQ(caps(PropertySet::VideoProcAmp, camera::kProcAmpHue), 3);
    EXPECT_EQ(caps(PropertySet::VideoProcAmp, camera::kProcAmpGain), 3);
    EXPECT_EQ(caps(PropertySet::VideoProcAmp, camera::kProcAmpContrast), 2);
    EXPECT_EQ(caps(PropertySet::VideoProcAmp, camera::kProcAmpPowerlineFrequency), 2);
    EXPECT_EQ(caps(PropertySet::CameraControl, camera::kCameraControlZoom), 2);
    EXPECT_EQ(caps(PropertySet::CameraControl, camera::kCameraControlPan), 2);
    EXPECT_EQ(caps(PropertySet::CameraControl, camera::kCameraControlTilt), 2);
    // Removing the automatic controls drops white balance and gain from 3 to 2, tying the 3 to an
    // automatic counterpart.
    system.RemoveControl(id, V4L2_CID_AUTO_WHITE_BALANCE);
    system.RemoveControl(id, V4L2_CID_AUTOGAIN);
    EXPECT_EQ(caps(PropertySet::VideoProcAmp, camera::kProcAmpWhiteBalance), 2);
    EXPECT_EQ(caps(PropertySet::VideoProcAmp, camera::kProcAmpGain), 2);
}

TEST_F(Controls, ValueFlagsFollowTheAutomaticSwitch) {
    int32_t value = 0, flags = 0;
    // Get reports flags 1 while the automatic switch is on and 2 while it is off; zoom reports 2.
    system.SetValue(id, V4L2_CID_AUTO_WHITE_BALANCE, 1);
    ASSERT_TRUE(procAmp->Get(camera::kProcAmpWhiteBalance, &value, &flags));
    EXPECT_EQ(flags, 1);
    system.SetValue(id, V4L2_CID_AUTO_WHITE_BALANCE, 0);
    ASSERT_TRUE(procAmp->Get(camera::kProcAmpWhiteBalance, &value, &flags));
    EXPECT_EQ(flags, 2);
    ASSERT_TRUE(cameraControl->Get(camera::kCameraControlZoom, &value, &flags));
    EXPECT_EQ(flags, 2);
}

TEST_F(Controls, WhiteBalanceAutomaticSetsOnlyTheSwitch) {
    // With the switch off first, the automatic write shows as a change.
    system.SetValue(id, V4L2_CID_AUTO_WHITE_BALANCE, 0);
    EXPECT_TRUE(
        KsSet(PropertySet::VideoProcAmp, camera::kProcAmpWhiteBalance, 5000, camera::kFlagsAuto));
    EXPECT_THAT(Pairs(system.Writes(id)),
                ::testing::ElementsAre(Pair(V4L2_CID_AUTO_WHITE_BALANCE, 1)));
    // Only the switch was written: the temperature keeps the simulated camera's 4610, not 5000.
    EXPECT_EQ(system.GetControl(id, V4L2_CID_WHITE_BALANCE_TEMPERATURE)->value, 4610);
}

TEST_F(Controls, WhiteBalanceManualSwitchesAutomaticOffThenWritesTheTemperature) {
    EXPECT_TRUE(
        KsSet(PropertySet::VideoProcAmp, camera::kProcAmpWhiteBalance, 5000, camera::kFlagsManual));
    // The order matters: the switch goes off before the temperature is written.
    EXPECT_THAT(Pairs(system.Writes(id)),
                ::testing::ElementsAre(Pair(V4L2_CID_AUTO_WHITE_BALANCE, 0),
                                       Pair(V4L2_CID_WHITE_BALANCE_TEMPERATURE, 5000)));
}

TEST_F(Controls, WhiteBalanceOtherFlagsWriteTheTemperatureAlone) {
    // The camera refuses the temperature while its automatic white balance is on.
    system.SetValue(id, V4L2_CID_AUTO_WHITE_BALANCE, 0);
    // Flags that are neither automatic nor manual write the temperature alone and leave the switch
    // off.
    for (uint32_t flags : {0u, 3u, 16u}) {
        system.ClearWrites(id);
        EXPECT_TRUE(procAmp->Set(camera::kProcAmpWhiteBalance, 3000, static_cast<int32_t>(flags)));
        EXPECT_THAT(Pairs(system.Writes(id)),
                    ::testing::ElementsAre(Pair(V4L2_CID_WHITE_BALANCE_TEMPERATURE, 3000)))
            << "flags " << flags;
    }
    EXPECT_EQ(system.GetControl(id, V4L2_CID_AUTO_WHITE_BALANCE)->value, 0);
}

TEST_F(Controls, WhiteBalanceManualWithoutAutomaticSwitchWritesTheTemperature) {
    // Without a switch, manual writes only the temperature, and automatic has nothing to write and
    // fails.
    system.RemoveControl(id, V4L2_CID_AUTO_WHITE_BALANCE);
    EXPECT_TRUE(
        KsSet(PropertySet::VideoProcAmp, camera::kProcAmpWhiteBalance, 6000, camera::kFlagsManual));
    EXPECT_THAT(Pairs(system.Writes(id)),
                ::testing::ElementsAre(Pair(V4L2_CID_WHITE_BALANCE_TEMPERATURE, 6000)));
    EXPECT_FALSE(
        KsSet(PropertySet::VideoProcAmp, camera::kProcAmpWhiteBalance, 6000, camera::kFlagsAuto));
}

TEST_F(Controls, WhiteBalanceManualFailsWhenTheAutomaticSwitchCannotBeQueried) {
    for (int error : {EIO, EBUSY, ENODEV, ETIMEDOUT}) {
        system.ClearWrites(id);
        // Manual reads the switch before writing anything; when that query fails, the write fails
        // and nothing is logged. Failing with 0 clears the failure.
        system.FailControl(id, V4L2_CID_AUTO_WHITE_BALANCE, error);
        EXPECT_FALSE(KsSet(PropertySet::VideoProcAmp, camera::kProcAmpWhiteBalance, 5000,
                           camera::kFlagsManual))
            << error;
        EXPECT_TRUE(system.Writes(id).empty()) << error;
    }
    system.FailControl(id, V4L2_CID_AUTO_WHITE_BALANCE, 0);
    EXPECT_TRUE(
        KsSet(PropertySet::VideoProcAmp, camera::kProcAmpWhiteBalance, 5000, camera::kFlagsManual));
}

TEST_F(Controls, RelativePropertiesAndRelativeFlagsReachTheSpeedControls) {
    for (const auto& row : kRelativeRows) {
        for (int32_t direction : {-1, 1, 0}) {
            system.ClearWrites(id);
            // Three routes per row: the relative id with relative flags, the absolute id with
            // relative flags, and the relative id through the camera control interface. Each must
            // write the direction unchanged to the speed control, 0 included.
            EXPECT_TRUE(
                KsSet(PropertySet::CameraControl, row.relative, direction, camera::kFlagsRelative));
            EXPECT_TRUE(
                KsSet(PropertySet::CameraControl, row.absolute, direction, camera::kFlagsRelative));
            EXPECT_TRUE(cameraControl->Set(row.relative, direction, camera::kFlagsRelative));
            EXPECT_THAT(
                Pairs(system.Writes(id)),
                ::testing::ElementsAre(Pair(row.control, direction), Pair(row.control, direction),
                                       Pair(row.control, direction)))
                << "property " << row.relative << " direction " << direction;
        }
    }
}

TEST_F(Controls, RelativeFlagsOnTheProcessingAmplifierAreAFailedWrite) {
    // The processing amplifier has no relative controls.
    EXPECT_FALSE(KsSet(PropertySet::VideoProcAmp, camera::kProcAmpGain, 1, camera::kFlagsRelative));
    EXPECT_FALSE(procAmp->Set(camera::kProcAmpBrightness, 1, camera::kFlagsRelative));
    EXPECT_TRUE(system.Writes(id).empty());
}

TEST_F(Controls, OrientationCommandsReachTheFlipControls) {
    const struct {
        int32_t roll;
        uint32_t control;
        int32_t value;
    } commands[] = {{1, V4L2_CID_HFLIP, 1},
                    {2, V4L2_CID_HFLIP, 0},
                    {3, V4L2_CID_VFLIP, 1},
                    {4, V4L2_CID_VFLIP, 0}};
    for (const auto& command : commands) {
        system.ClearWrites(id);
        // Roll 1 and 2 set and clear horizontal flip, and 3 and 4 do the same for vertical flip,
        // with one write each.
        EXPECT_TRUE(KsSet(PropertySet::CameraControl, camera::kCameraControlRoll, command.roll, 0));
        EXPECT_THAT(Pairs(system.Writes(id)),
                    ::testing::ElementsAre(Pair(command.control, command.value)))
            << "roll " << command.roll;
    }
}

TEST_F(Controls, OtherRollValuesAreFailedWritesThatReachNothing) {
    for (int32_t roll : {0, 5, -1, 65535, 65537}) {
        // Any other roll value, 0 or beyond 4, fails without a write, and roll has no range to
        // query.
        EXPECT_FALSE(KsSet(PropertySet::CameraControl, camera::kCameraControlRoll, roll, 0))
            << roll;
        EXPECT_FALSE(cameraControl->Set(camera::kCameraControlRoll, roll, 0)) << roll;
    }
    EXPECT_TRUE(system.Writes(id).empty());
    int32_t a, b, c, d, e;
    EXPECT_FALSE(cameraControl->GetRange(camera::kCameraControlRoll, &a, &b, &c, &d, &e));
}

TEST_F(Controls, UnknownPropertiesFailWithoutTouchingTheCamera) {
    EXPECT_FALSE(KsSet(PropertySet::VideoProcAmp, 6, 1, 2));   // colour enable: not mapped
    EXPECT_FALSE(KsSet(PropertySet::CameraControl, 4, 1, 0));  // exposure: not mapped
    EXPECT_FALSE(procAmp->Set(99, 1, 2));
    // 17 marks outputs that a failed query must leave as they were.
    int32_t a = 17, b = 17, c = 17, d = 17, e = 17;
    EXPECT_FALSE(procAmp->GetRange(6, &a, &b, &c, &d, &e));
    EXPECT_FALSE(procAmp->Get(6, &a, &b));
    EXPECT_EQ(a, 17) << "a failed query leaves its outputs as they were";
    EXPECT_TRUE(system.Writes(id).empty());
}

TEST_F(Controls, AbsentOrDisabledControlsFailTheirQueries) {
    // A removed control (gamma) and a disabled one (sharpness) both fail their range query without
    // touching the outputs; gamma's value query and write fail too.
    system.RemoveControl(id, V4L2_CID_GAMMA);
    auto sharpness = *system.GetControl(id, V4L2_CID_SHARPNESS);
    sharpness.disabled = true;
    system.SetControl(id, sharpness);
    int32_t a = 17, b = 17, c = 17, d = 17, e = 17;
    EXPECT_FALSE(procAmp->GetRange(camera::kProcAmpGamma, &a, &b, &c, &d, &e));
    EXPECT_FALSE(procAmp->GetRange(camera::kProcAmpSharpness, &a, &b, &c, &d, &e));
    EXPECT_EQ(a, 17);
    EXPECT_FALSE(procAmp->Get(camera::kProcAmpGamma, &a, &b));
    EXPECT_FALSE(KsSet(PropertySet::VideoProcAmp, camera::kProcAmpGamma, 1, 2));
}

TEST_F(Controls, AControlFailingWithAnErrnoFailsEveryCall) {
    for (int error : {EIO, EBUSY, EACCES, ERANGE, ETIMEDOUT, EPIPE}) {
        // Failure is per control: contrast's queries and write fail with each errno while
        // brightness still writes. The refused contrast write is logged with that errno; the log
        // is never cleared in this loop, so the last entry is checked.
        system.FailControl(id, V4L2_CID_CONTRAST, error);
        int32_t a, b, c, d, e;
        EXPECT_FALSE(procAmp->GetRange(camera::kProcAmpContrast, &a, &b, &c, &d, &e)) << error;
        EXPECT_FALSE(procAmp->Get(camera::kProcAmpContrast, &a, &b)) << error;
        EXPECT_FALSE(KsSet(PropertySet::VideoProcAmp, camera::kProcAmpContrast, 7, 2)) << error;
        ASSERT_FALSE(system.Writes(id).empty());
        EXPECT_EQ(system.Writes(id).back().error, error);
        EXPECT_TRUE(KsSet(PropertySet::VideoProcAmp, camera::kProcAmpBrightness, 7, 2)) << error;
    }
    // Failing with 0 clears the failure, and contrast writes again.
    system.FailControl(id, V4L2_CID_CONTRAST, 0);
    EXPECT_TRUE(KsSet(PropertySet::VideoProcAmp, camera::kProcAmpContrast, 7, 2));
}

TEST_F(Controls, ValuesPassThroughUnchanged) {
    // Zoom values reach the log unchanged, both int32 extremes included; any clamping is left to
    // the camera.
    for (int32_t value : {INT32_MIN, -1, 0, 1, 65535, INT32_MAX}) {
        system.ClearWrites(id);
        EXPECT_TRUE(KsSet(PropertySet::CameraControl, camera::kCameraControlZoom, value, 0));
        EXPECT_THAT(Pairs(system.Writes(id)),
                    ::testing::ElementsAre(Pair(V4L2_CID_ZOOM_ABSOLUTE, value)));
    }
}

}  // namespace
