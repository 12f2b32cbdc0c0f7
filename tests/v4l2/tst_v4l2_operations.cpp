// Every camera operation through the real V4L2 back end and the simulated camera: the control
// it reaches, the value and mode, the start-up read, the reset and home sequences with their
// pauses, and the error lines.
#include <cerrno>
#include <chrono>

#include <linux/videodev2.h>

#include <gmock/gmock.h>

#include "output_capture.h"
#include "session_state.h"
#include "v4l2_test_support.h"

using simulated_camera::PtzCamera;
using simulated_camera::Write;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Pair = std::pair<uint32_t, int32_t>;
using test_support::Captured;
using test_support::CurrentSession;
using test_support::kEmptySession;
using test_support::kOpenSession;
using test_support::Output;

namespace {

// Drops the write time from each recorded write so the control and value sequence can be matched
// against the plain tables below with gmock.
std::vector<Pair> Pairs(const std::vector<Write>& writes) {
    std::vector<Pair> pairs;
    for (const Write& w : writes)
        pairs.emplace_back(w.control, w.value);
    return pairs;
}

// Each test gets one simulated camera added on top of the base fixture, and the operations under
// test reach it through the V4L2 back end.
class Operations : public v4l2_test::V4l2Test {
protected:
    void SetUp() override {
        V4l2Test::SetUp();
        // The base SetUp runs first, so the camera is added only after the platform has been set
        // up for this test.
        id = system.AddCamera(PtzCamera(0, 1));
    }
    // The camera's own default for a control, used as the expected value of reset writes; the
    // lookup result is dereferenced directly, so it is only asked for controls the camera still
    // has.
    int32_t Default(uint32_t control) { return system.GetControl(id, control)->defaultValue; }

    // Stays -1 until SetUp adds the camera; every later call to system uses it.
    int id = -1;
};

// One operation that is expected to make a fixed sequence of control writes, shared by the success
// test and the no-camera test.
struct Single {
    const char* name;
    // Returns the operation's result, 1 on success and 0 on failure, as the tests below check it.
    std::function<int()> operation;
    // The exact writes in order; an operation that sets two controls lists both.
    std::vector<Pair> writes;
    // What the operation prints on standard error whether or not a camera is there; an empty
    // string means it prints nothing.
    const char* trace;
};

const std::vector<Single>& SingleWrites() {
    // Built once on first use and then shared. SetWhiteBalance first turns auto white balance off
    // and then writes the temperature, while SetWhiteBalanceAuto writes only the auto control.
    // SetZoom(9999) reaches the control unchanged. SetRoll 1 to 4 each pick one flip control and a
    // state, and 65537 and 65540, which are 65536 plus 1 and plus 4, are expected to act like
    // rolls 1 and 4. Each stop writes speed 0 to the control its start set.
    static const std::vector<Single> table = {
        {"SetBrightness",
         [] { return SetBrightness(12); },
         {{V4L2_CID_BRIGHTNESS, 12}},
         "SetBrightness!!!\r\n"},
        {"SetContrast",
         [] { return SetContrast(-3); },
         {{V4L2_CID_CONTRAST, -3}},
         "SetContrast!!!\r\n"},
        {"SetHue", [] { return SetHue(21); }, {{V4L2_CID_HUE, 21}}, ""},
        {"SetSaturation",
         [] { return SetSaturation(77); },
         {{V4L2_CID_SATURATION, 77}},
         "SetSaturation!!!\r\n"},
        {"SetSharpness",
         [] { return SetSharpness(6); },
         {{V4L2_CID_SHARPNESS, 6}},
         "SetSharpness!!!\r\n"},
        {"SetGamma", [] { return SetGamma(222); }, {{V4L2_CID_GAMMA, 222}}, "SetGamma!!!\r\n"},
        {"SetWhiteBalance",
         [] { return SetWhiteBalance(5100); },
         {{V4L2_CID_AUTO_WHITE_BALANCE, 0}, {V4L2_CID_WHITE_BALANCE_TEMPERATURE, 5100}},
         "SetWhiteBalance!!!\r\n"},
        {"SetWhiteBalanceAuto",
         [] { return SetWhiteBalanceAuto(1); },
         {{V4L2_CID_AUTO_WHITE_BALANCE, 1}},
         "SetWhiteBalance!!!\r\n"},
        {"SetPowerline",
         [] { return SetPowerline(2); },
         {{V4L2_CID_POWER_LINE_FREQUENCY, 2}},
         "SetPowerline!!!\r\n"},
        {"SetPowerline off",
         [] { return SetPowerline(0); },
         {{V4L2_CID_POWER_LINE_FREQUENCY, 0}},
         "SetPowerline!!!\r\n"},
        {"SetZoom", [] { return SetZoom(333); }, {{V4L2_CID_ZOOM_ABSOLUTE, 333}}, ""},
        {"SetZoom out of range",
         [] { return SetZoom(9999); },
         {{V4L2_CID_ZOOM_ABSOLUTE, 9999}},
         ""},
        {"SetRoll 1 mirror on", [] { return SetRoll(1); }, {{V4L2_CID_HFLIP, 1}}, ""},
        {"SetRoll 2 mirror off", [] { return SetRoll(2); }, {{V4L2_CID_HFLIP, 0}}, ""},
        {"SetRoll 3 flip on", [] { return SetRoll(3); }, {{V4L2_CID_VFLIP, 1}}, ""},
        {"SetRoll 4 flip off", [] { return SetRoll(4); }, {{V4L2_CID_VFLIP, 0}}, ""},
        {"SetRoll 65537", [] { return SetRoll(65537); }, {{V4L2_CID_HFLIP, 1}}, ""},
        {"SetRoll 65540", [] { return SetRoll(65540); }, {{V4L2_CID_VFLIP, 0}}, ""},
        {"MoveUpStart", MoveUpStart, {{V4L2_CID_TILT_SPEED, -1}}, "MoveUp Start!!!\r\n"},
        {"MoveDownStart", MoveDownStart, {{V4L2_CID_TILT_SPEED, 1}}, "MoveeDown Start!!!\r\n"},
        {"MoveLeftStart", MoveLeftStart, {{V4L2_CID_PAN_SPEED, -1}}, "MoveLeft Start!!!\r\n"},
        {"MoveRightStart", MoveRightStart, {{V4L2_CID_PAN_SPEED, 1}}, "MoveRight Start!!!\r\n"},
        {"ZoomInStart", ZoomInStart, {{V4L2_CID_ZOOM_CONTINUOUS, 1}}, ""},
        {"ZoomOutStart", ZoomOutStart, {{V4L2_CID_ZOOM_CONTINUOUS, -1}}, ""},
        {"MoveUpStop", MoveUpStop, {{V4L2_CID_TILT_SPEED, 0}}, "MoveUp Stop!!!\r\n"},
        {"MoveDownStop", MoveDownStop, {{V4L2_CID_TILT_SPEED, 0}}, "MoveDown Stop!!!\r\n"},
        {"MoveLeftStop", MoveLeftStop, {{V4L2_CID_PAN_SPEED, 0}}, "MoveLeft Stop!!!\r\n"},
        {"MoveRightStop", MoveRightStop, {{V4L2_CID_PAN_SPEED, 0}}, "MoveRight Stop!!!\r\n"},
        {"ZoomStop", ZoomStop, {{V4L2_CID_ZOOM_CONTINUOUS, 0}}, ""},
    };
    return table;
}

TEST_F(Operations, EverySingleWriteReachesItsControlWithItsValue) {
    for (const Single& single : SingleWrites()) {
        // Cleared before each entry, so only that entry's writes are compared and earlier entries
        // leave no trace.
        system.ClearWrites(id);
        const Output output = Captured(single.operation);
        EXPECT_EQ(output.result, 1) << single.name;
        // Matches both the order and the count of writes, so an extra or missing write fails the
        // entry.
        EXPECT_THAT(Pairs(system.Writes(id)), ElementsAreArray(single.writes)) << single.name;
        EXPECT_EQ(output.out, "") << single.name;
        // The trace goes to standard error, while standard output stays empty on success.
        EXPECT_EQ(output.err, single.trace) << single.name;
        // The same session stays open across all entries, because no write in the table fails.
        EXPECT_EQ(CurrentSession(), kOpenSession)
            << single.name << ": a successful write leaves it open";
    }
}

// Checks the value the simulated camera keeps: a start leaves the speed set until the matching
// stop writes 0.
TEST_F(Operations, MovementsMoveTheSimulatedCameraAndStopIt) {
    EXPECT_EQ(MoveLeftStart(), 1);
    EXPECT_EQ(system.GetControl(id, V4L2_CID_PAN_SPEED)->value, -1);
    EXPECT_EQ(MoveLeftStop(), 1);
    EXPECT_EQ(system.GetControl(id, V4L2_CID_PAN_SPEED)->value, 0);
    EXPECT_EQ(MoveDownStart(), 1);
    EXPECT_EQ(system.GetControl(id, V4L2_CID_TILT_SPEED)->value, 1);
    // Zoom out is the negative direction, -1, just as left and up are.
    EXPECT_EQ(ZoomOutStart(), 1);
    EXPECT_EQ(system.GetControl(id, V4L2_CID_ZOOM_CONTINUOUS)->value, -1);
}

// The read only queries, and its result must be copied row by row from the camera's control
// ranges, defaults and current values.
TEST_F(Operations, StartUpReadFillsTheTable) {
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(ReadCameraParameters(), 1);
    // The read pauses at least 100 ms, so the call cannot return sooner.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100));
    // Maps each table row to the control it is filled from; pan and tilt have no entry here, since
    // this read does not fill them.
    const struct {
        CameraParameterRow row;
        uint32_t control;
    } rows[] = {
        {kRowBrightness, V4L2_CID_BRIGHTNESS},
        {kRowContrast, V4L2_CID_CONTRAST},
        {kRowSaturation, V4L2_CID_SATURATION},
        {kRowHue, V4L2_CID_HUE},
        {kRowSharpness, V4L2_CID_SHARPNESS},
        {kRowGamma, V4L2_CID_GAMMA},
        {kRowWhiteBalance, V4L2_CID_WHITE_BALANCE_TEMPERATURE},
        {kRowZoom, V4L2_CID_ZOOM_ABSOLUTE},
        {kRowPowerlineFrequency, V4L2_CID_POWER_LINE_FREQUENCY},
        {kRowGain, V4L2_CID_GAIN},
        {kRowBacklightCompensation, V4L2_CID_BACKLIGHT_COMPENSATION},
    };
    for (const auto& row : rows) {
        const auto control = *system.GetControl(id, row.control);
        const CameraParameter& p = cameraParameters[row.row];
        EXPECT_EQ(p.minimum, control.minimum) << "row " << row.row;
        EXPECT_EQ(p.maximum, control.maximum) << "row " << row.row;
        EXPECT_EQ(p.defaultValue, control.defaultValue) << "row " << row.row;
        EXPECT_EQ(p.current, control.value) << "row " << row.row;
    }
    // Pan and tilt keep all four fields at zero after the start-up read; only GoHome fills their
    // ranges.
    for (CameraParameterRow row : {kRowPan, kRowTilt}) {
        EXPECT_EQ(cameraParameters[row].minimum, 0);
        EXPECT_EQ(cameraParameters[row].maximum, 0);
        EXPECT_EQ(cameraParameters[row].defaultValue, 0);
        EXPECT_EQ(cameraParameters[row].current, 0);
    }
    EXPECT_TRUE(system.Writes(id).empty()) << "the start-up read writes nothing";
}

// Backlight compensation is read after gamma, so removing it makes the read fail only once the
// earlier rows are filled.
TEST_F(Operations, StartUpReadWithoutBacklightCompensationFailsAfterFillingTheRest) {
    system.RemoveControl(id, V4L2_CID_BACKLIGHT_COMPENSATION);
    const Output output = Captured(ReadCameraParameters);
    EXPECT_EQ(output.result, 0);
    EXPECT_EQ(output.out, "Set Extension Property failed !\n");
    // A failed read prints the extension error line and also closes the session.
    EXPECT_EQ(CurrentSession(), kEmptySession);
    EXPECT_EQ(cameraParameters[kRowGamma].current, 301);
    // The backlight row is never filled, so its maximum keeps its zero.
    EXPECT_EQ(cameraParameters[kRowBacklightCompensation].maximum, 0);
}

TEST_F(Operations, ResetWritesEveryDefaultWithPausesBetween) {
    // A prior read fills the table, so the reset writes come from it; its own writes are then
    // cleared away.
    ASSERT_EQ(ReadCameraParameters(), 1);
    system.ClearWrites(id);
    const auto started = std::chrono::steady_clock::now();
    const Output output = Captured(ResetPictureDefaults);
    EXPECT_EQ(output.result, 1);
    EXPECT_EQ(output.out, "");
    // Eleven writes with at least 100 ms for each give the 1100 ms floor: 11 times 100 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1100));
    const auto writes = system.Writes(id);
    // The order is fixed: zoom first, then the picture controls with gain between brightness and
    // contrast, and backlight compensation last.
    EXPECT_THAT(
        Pairs(writes),
        ElementsAre(
            Pair(V4L2_CID_ZOOM_ABSOLUTE, Default(V4L2_CID_ZOOM_ABSOLUTE)),
            Pair(V4L2_CID_BRIGHTNESS, Default(V4L2_CID_BRIGHTNESS)),
            Pair(V4L2_CID_GAIN, Default(V4L2_CID_GAIN)),
            Pair(V4L2_CID_CONTRAST, Default(V4L2_CID_CONTRAST)),
            Pair(V4L2_CID_SATURATION, Default(V4L2_CID_SATURATION)),
            Pair(V4L2_CID_HUE, Default(V4L2_CID_HUE)),
            Pair(V4L2_CID_SHARPNESS, Default(V4L2_CID_SHARPNESS)),
            Pair(V4L2_CID_GAMMA, Default(V4L2_CID_GAMMA)),
            Pair(V4L2_CID_WHITE_BALANCE_TEMPERATURE, Default(V4L2_CID_WHITE_BALANCE_TEMPERATURE)),
            Pair(V4L2_CID_POWER_LINE_FREQUENCY, Default(V4L2_CID_POWER_LINE_FREQUENCY)),
            Pair(V4L2_CID_BACKLIGHT_COMPENSATION, Default(V4L2_CID_BACKLIGHT_COMPENSATION))));
    // Checks every gap between consecutive writes rather than only the total, so the pauses cannot
    // all come together at the start or the end.
    for (std::size_t i = 1; i < writes.size(); ++i) {
        EXPECT_GE(writes[i].time - writes[i - 1].time, std::chrono::milliseconds(100))
            << "between write " << i - 1 << " and " << i;
    }
}

// Without a prior read, reset still writes each default that the camera reports itself.
TEST_F(Operations, ResetBeforeAnyReadWritesTheDefaultsTheCameraReports) {
    system.RemoveControl(id, V4L2_CID_GAIN);  // no default to write for gain
    const Output output = Captured(ResetPictureDefaults);
    EXPECT_EQ(output.result, 1);
    EXPECT_EQ(output.out, "");
    std::vector<Pair> defaults;
    // The same order as the full reset with gain left out; the removed control is skipped without
    // failing the reset.
    for (uint32_t control :
         {V4L2_CID_ZOOM_ABSOLUTE, V4L2_CID_BRIGHTNESS, V4L2_CID_CONTRAST, V4L2_CID_SATURATION,
          V4L2_CID_HUE, V4L2_CID_SHARPNESS, V4L2_CID_GAMMA, V4L2_CID_WHITE_BALANCE_TEMPERATURE,
          V4L2_CID_POWER_LINE_FREQUENCY, V4L2_CID_BACKLIGHT_COMPENSATION}) {
        defaults.emplace_back(control, Default(control));
    }
    EXPECT_THAT(Pairs(system.Writes(id)), ElementsAreArray(defaults));
}

// A failed gain write prints nothing, and only a failed backlight write gives an error line and
// closes the session.
TEST_F(Operations, ResetReportsOnlyTheBacklightWrite) {
    ASSERT_EQ(ReadCameraParameters(), 1);
    system.FailControl(id, V4L2_CID_GAIN, EIO);
    EXPECT_EQ(Captured(ResetPictureDefaults).out, "");
    // Gain still fails during this second call, and the outcome is now set by the backlight
    // failure alone.
    system.FailControl(id, V4L2_CID_BACKLIGHT_COMPENSATION, EIO);
    const Output output = Captured(ResetPictureDefaults);
    EXPECT_EQ(output.result, 0);
    EXPECT_EQ(output.out, "Set Extension Property failed !\n");
    EXPECT_EQ(CurrentSession(), kEmptySession);
}

// The zoom's current value is set to 155 first, to show that home writes the default, 120, and not
// the current value.
TEST_F(Operations, HomeReadsTheRangesThenWritesTheDefaultsWithPausesBetween) {
    cameraParameters[kRowZoom].current = 155;
    const auto started = std::chrono::steady_clock::now();
    const Output output = Captured(GoHome);
    const auto finished = std::chrono::steady_clock::now();
    EXPECT_EQ(output.result, 1);
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "");
    // The 600 ms floor is traced as three range queries with 100 ms each (300), then 100 ms after
    // each of the three writes: 300 plus 300.
    EXPECT_GE(finished - started, std::chrono::milliseconds(600));
    const auto writes = system.Writes(id);
    EXPECT_THAT(Pairs(writes),
                ElementsAre(Pair(V4L2_CID_ZOOM_ABSOLUTE, 120), Pair(V4L2_CID_PAN_ABSOLUTE, 3600),
                            Pair(V4L2_CID_TILT_ABSOLUTE, -3600)));
    // Checked before the writes are indexed by position below.
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_GE(writes[0].time - started, std::chrono::milliseconds(300))
        << "three range queries, each followed by 100 ms";
    EXPECT_GE(writes[1].time - writes[0].time, std::chrono::milliseconds(100));
    EXPECT_GE(writes[2].time - writes[1].time, std::chrono::milliseconds(100));
    EXPECT_GE(finished - writes[2].time, std::chrono::milliseconds(100));
    const CameraParameter& zoom = cameraParameters[kRowZoom];
    const CameraParameter& pan = cameraParameters[kRowPan];
    const CameraParameter& tilt = cameraParameters[kRowTilt];
    EXPECT_EQ(zoom.minimum, 100);
    EXPECT_EQ(zoom.maximum, 400);
    EXPECT_EQ(zoom.defaultValue, 120);
    // Home fills only the ranges and defaults, so the current value set at the start survives.
    EXPECT_EQ(zoom.current, 155) << "home leaves the current values alone";
    EXPECT_EQ(pan.minimum, -612000);
    EXPECT_EQ(pan.maximum, 612000);
    EXPECT_EQ(pan.defaultValue, 3600);
    EXPECT_EQ(tilt.minimum, -324000);
    EXPECT_EQ(tilt.maximum, 324000);
    EXPECT_EQ(tilt.defaultValue, -3600);
    // The pan write is applied to the simulated camera, not only recorded.
    EXPECT_EQ(system.GetControl(id, V4L2_CID_PAN_ABSOLUTE)->value, 3600);
}

// A missing pan control does not fail home, but a failed tilt write does.
TEST_F(Operations, HomeReportsOnlyTheTiltWrite) {
    system.RemoveControl(id, V4L2_CID_PAN_ABSOLUTE);
    EXPECT_EQ(GoHome(), 1);
    // AppliedWrites rather than Writes: the pan write that had no control is not among them, and
    // zoom and tilt still go through.
    EXPECT_THAT(Pairs(system.AppliedWrites(id)), ElementsAre(Pair(V4L2_CID_ZOOM_ABSOLUTE, 120),
                                                             Pair(V4L2_CID_TILT_ABSOLUTE, -3600)));
    // Pan stays removed here, so only the tilt failure can make this call fail.
    system.FailControl(id, V4L2_CID_TILT_ABSOLUTE, EIO);
    const Output output = Captured(GoHome);
    EXPECT_EQ(output.result, 0);
    EXPECT_EQ(output.out, "Set Extension Property failed !\n");
    EXPECT_EQ(CurrentSession(), kEmptySession);
}

// For each operation, the control whose refusal should make it fail and the exact error line it
// prints on standard output; SetHue prints none.
TEST_F(Operations, ARefusedWritePrintsItsErrorLineAndClosesTheSession) {
    const struct {
        uint32_t control;
        std::function<int()> operation;
        const char* error;
    } cases[] = {
        {V4L2_CID_BRIGHTNESS, [] { return SetBrightness(1); }, "SetBrightness failed !\n"},
        {V4L2_CID_CONTRAST, [] { return SetContrast(1); }, "SetContrast failed!\n"},
        {V4L2_CID_HUE, [] { return SetHue(1); }, ""},
        {V4L2_CID_SATURATION, [] { return SetSaturation(1); }, "SetSaturation failed !\n"},
        {V4L2_CID_SHARPNESS, [] { return SetSharpness(1); }, "SetSharpness failed !\n"},
        {V4L2_CID_GAMMA, [] { return SetGamma(1); }, "SetGamma failed !\n"},
        {V4L2_CID_WHITE_BALANCE_TEMPERATURE, [] { return SetWhiteBalance(3000); },
         "SetWhiteBalance failed !\n"},
        {V4L2_CID_AUTO_WHITE_BALANCE, [] { return SetWhiteBalanceAuto(1); },
         "SetWhiteBalance failed !\n"},
        {V4L2_CID_POWER_LINE_FREQUENCY, [] { return SetPowerline(1); }, "SetPowerline failed !\n"},
        {V4L2_CID_ZOOM_ABSOLUTE, [] { return SetZoom(200); }, "Set Extension Property failed !\n"},
        {V4L2_CID_TILT_SPEED, MoveUpStart, "Set Extension Property failed !\n"},
        {V4L2_CID_PAN_SPEED, MoveRightStop, "Set Extension Property failed !\n"},
        {V4L2_CID_ZOOM_CONTINUOUS, ZoomInStart, "Set Extension Property failed !\n"},
        {V4L2_CID_HFLIP, [] { return SetRoll(1); }, "Set Extension Property failed !\n"},
    };
    for (const auto& c : cases) {
        // The control refuses with EIO until it is reset to 0 below, so the cases do not affect
        // one another.
        system.FailControl(id, c.control, EIO);
        const Output output = Captured(c.operation);
        EXPECT_EQ(output.result, 0) << c.error;
        EXPECT_EQ(output.out, c.error);
        EXPECT_EQ(CurrentSession(), kEmptySession) << c.error;
        // Passing 0 lifts the failure again.
        system.FailControl(id, c.control, 0);
        // Called without capture, this shows that a closed session is reopened on demand by the
        // next operation.
        EXPECT_EQ(c.operation(), 1) << "the next call opens the session again: " << c.error;
    }
}

// Every roll selector needs a flip control, so each of them fails when both flip controls are
// gone.
TEST_F(Operations, CameraWithoutFlipControls) {
    system.RemoveControl(id, V4L2_CID_HFLIP);
    system.RemoveControl(id, V4L2_CID_VFLIP);
    for (int32_t roll : {1, 2, 3, 4}) {
        // Reopens the session before each roll, so each iteration sees SetRoll close an open
        // session.
        ASSERT_EQ(SetBrightness(roll), 1);
        ASSERT_EQ(CurrentSession(), kOpenSession);
        const Output output = Captured([roll] { return SetRoll(roll); });
        EXPECT_EQ(output.result, 0) << roll;
        EXPECT_EQ(output.out, "Set Extension Property failed !\n") << roll;
        EXPECT_EQ(CurrentSession(), kEmptySession) << roll;
    }
    // A failed roll leaves the rest of the camera working: a later zoom write still reopens the
    // session and succeeds.
    EXPECT_EQ(SetZoom(130), 1) << "the rest of the camera still works";
}

TEST_F(Operations, NoCameraMeansTraceLineResultZeroAndNoErrorLine) {
    // Once the camera is unplugged, no operation can open a session.
    system.Unplug(id);
    for (const Single& single : SingleWrites()) {
        const Output output = Captured(single.operation);
        EXPECT_EQ(output.result, 0) << single.name;
        EXPECT_EQ(output.out, "") << single.name;
        // The trace line is printed before the camera is looked for, so it still appears even
        // though the result is 0.
        EXPECT_EQ(output.err, single.trace) << single.name;
    }
    // A read without a camera prints no error line, unlike the read that fails on a missing
    // control.
    EXPECT_EQ(Captured(ReadCameraParameters).out, "");
    EXPECT_EQ(ResetPictureDefaults(), 0);
    EXPECT_EQ(GoHome(), 0);
    // OR of the four fields is zero only if each one is zero, so neither read, reset nor home
    // filled any row.
    for (const CameraParameter& p : cameraParameters) {
        EXPECT_EQ(p.minimum | p.maximum | p.defaultValue | p.current, 0);
    }
}

}  // namespace
