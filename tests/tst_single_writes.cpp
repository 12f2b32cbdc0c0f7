// Every single-value write: the picture setters, absolute zoom, roll and the relative moves.
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "camera.h"
#include "camera_paths.h"
#include "property_set_name.h"
#include "scripted_platform.h"

using camera::PropertySet;
using scripted::Camera;
using scripted::ScriptedPlatform;
using test_support::kCamera9999Path;
using test_support::SetName;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Runs each single-value write (the picture setters, zoom, roll, and the start and stop moves)
// through a table of Write rows and three parameterized tests: a write that succeeds, a call with
// no camera, and a refused write followed by a retry. The ScriptedPlatform records each
// property-set write with its buffers, the trace text and the printed output, and can refuse a
// named call. kFailed is the error line the movement rows expect. Two plain tests check that a
// stop needs no start and that nothing is kept from one write to the next.
const char kFailed[] = "Set Extension Property failed !\n";

// One write case: the function and argument to call, and what must reach the camera (property set,
// id, value and flags), plus the trace expected before the write and the error printed when it is
// refused. An empty trace means nothing is traced; value differs from argument for roll, and the
// moves ignore argument.
struct Write {
    const char* label;
    std::function<int(int32_t)> operation;
    int32_t argument;
    PropertySet set;
    uint32_t id;
    int32_t value;  // what reaches the camera
    uint32_t flags;
    const char* trace;
    const char* error;
};

// gtest prints a parameter through PrintTo, so a failing case shows its label.
void PrintTo(const Write& c, std::ostream* os) {
    *os << c.label;
}

// Moves take no argument; the row's argument is ignored.
std::function<int(int32_t)> NoArgument(int (*move)()) {
    // Wraps the no-argument function so it fits operation; the pointer is captured by value.
    return [move](int32_t) { return move(); };
}

class SingleWrite : public testing::TestWithParam<Write> {};

TEST_P(SingleWrite, SendsOneFortyByteRequestAndLeavesTheSessionOpen) {
    const Write& w = GetParam();
    ScriptedPlatform platform({Camera(kCamera9999Path, "PTZ")});
    EXPECT_EQ(w.operation(w.argument), 1);

    // Each call makes exactly one write, whose two buffers are 40 bytes each and marked as the
    // same buffer; the listed words must be zero, with words 6 and 7 left out of the list.
    ASSERT_EQ(platform.writes.size(), 1u);
    const scripted::PropertyWrite& sent = platform.writes[0];
    EXPECT_EQ(sent.set, w.set);
    EXPECT_EQ(sent.id, w.id);
    EXPECT_EQ(sent.Value(), w.value);
    EXPECT_EQ(sent.Flags(), w.flags);
    EXPECT_EQ(sent.instance.size(), 40u);
    EXPECT_EQ(sent.property.size(), 40u);
    EXPECT_TRUE(sent.sameBuffer);
    for (std::size_t word : {0, 1, 2, 3, 4, 5, 8, 9}) {
        EXPECT_EQ(sent.Word(word), 0u) << "word " << word;
    }
    // The trace must match exactly, empty for rows that trace nothing; nothing is printed, and
    // five live objects show the session stays open.
    EXPECT_EQ(platform.trace, w.trace);
    EXPECT_EQ(platform.output, "");
    EXPECT_EQ(platform.LiveObjects(), 5);
    if (*w.trace != '\0') {
        // Traced before the session is opened.
        EXPECT_EQ(platform.calls.front(), "Trace");
    }
}

// With no camera the trace still appears, and the call returns 0 without printing or writing.
TEST_P(SingleWrite, WithoutCameraTracesAndFailsQuietly) {
    const Write& w = GetParam();
    ScriptedPlatform platform;
    EXPECT_EQ(w.operation(w.argument), 0);
    EXPECT_EQ(platform.trace, w.trace);
    EXPECT_EQ(platform.output, "");
    EXPECT_THAT(platform.writes, IsEmpty());
}

TEST_P(SingleWrite, RefusedWritePrintsItsErrorClosesAndTheNextCallReopens) {
    const Write& w = GetParam();
    ScriptedPlatform platform({Camera(kCamera9999Path, "PTZ")});
    // Only the first write is refused: its error line is printed once and the session is closed,
    // leaving no live objects.
    platform.Fail(
        std::string("dev0.ksPropertySet.Set(") + SetName(w.set) + "," + std::to_string(w.id) + ")",
        1);
    EXPECT_EQ(w.operation(w.argument), 0);
    EXPECT_EQ(platform.output, w.error);
    EXPECT_EQ(platform.LiveObjects(), 0);

    // The retry searches and binds again and succeeds as the second recorded write, so the refused
    // one was recorded too; no second error line appears.
    EXPECT_EQ(w.operation(w.argument), 1);
    EXPECT_EQ(platform.writes.size(), 2u);
    EXPECT_EQ(platform.output, w.error);
    EXPECT_EQ(platform.LiveObjects(), 5);
}

// Shorthands for the set column of the rows.
constexpr PropertySet kProcAmp = PropertySet::VideoProcAmp;
constexpr PropertySet kCamera = PropertySet::CameraControl;

// Values outside every range pass through unchanged: range keeping is the window's business.
INSTANTIATE_TEST_SUITE_P(
    Picture, SingleWrite,
    testing::Values(Write{"SetBrightness", SetBrightness, 100000, kProcAmp, 0, 100000, 2,
                          "SetBrightness!!!\r\n", "SetBrightness failed !\n"},
                    Write{"SetContrast", SetContrast, -7, kProcAmp, 1, -7, 2, "SetContrast!!!\r\n",
                          "SetContrast failed!\n"},
                    Write{"SetHue", SetHue, 2500, kProcAmp, 2, 2500, 2, "", ""},
                    Write{"SetSaturation", SetSaturation, 77, kProcAmp, 3, 77, 2,
                          "SetSaturation!!!\r\n", "SetSaturation failed !\n"},
                    Write{"SetSharpness", SetSharpness, 9, kProcAmp, 4, 9, 2, "SetSharpness!!!\r\n",
                          "SetSharpness failed !\n"},
                    Write{"SetGamma", SetGamma, 220, kProcAmp, 5, 220, 2, "SetGamma!!!\r\n",
                          "SetGamma failed !\n"},
                    Write{"SetWhiteBalance", SetWhiteBalance, 5100, kProcAmp, 7, 5100, 2,
                          "SetWhiteBalance!!!\r\n", "SetWhiteBalance failed !\n"},
                    Write{"SetWhiteBalanceAuto", SetWhiteBalanceAuto, 1, kProcAmp, 7, 1, 1,
                          "SetWhiteBalance!!!\r\n", "SetWhiteBalance failed !\n"},
                    Write{"SetPowerline", SetPowerline, 2, kProcAmp, 13, 2, 2,
                          "SetPowerline!!!\r\n", "SetPowerline failed !\n"}),
    [](const testing::TestParamInfo<Write>& info) { return info.param.label; });

// Roll sends only the low 16 bits, zero-extended: 65537 is 0x10001 and becomes 1, and -1 is
// 0xFFFFFFFF and becomes 65535. Each start sends -1 or 1 on its axis (11 up/down, 10 left/right,
// 13 zoom), and each stop sends 0 there; zoom, roll and the continuous zoom rows trace nothing.
INSTANTIATE_TEST_SUITE_P(
    Movement, SingleWrite,
    testing::Values(
        Write{"SetZoom", SetZoom, -5000, kCamera, 3, -5000, 0, "", kFailed},
        Write{"SetRollMirrorOn", SetRoll, 1, kCamera, 2, 1, 0, "", kFailed},
        Write{"SetRollKeepsLow16Bits", SetRoll, 65537, kCamera, 2, 1, 0, "", kFailed},
        Write{"SetRollZeroExtends", SetRoll, -1, kCamera, 2, 65535, 0, "", kFailed},
        Write{"MoveUpStart", NoArgument(MoveUpStart), 0, kCamera, 11, -1, 16, "MoveUp Start!!!\r\n",
              kFailed},
        Write{"MoveDownStart", NoArgument(MoveDownStart), 0, kCamera, 11, 1, 16,
              "MoveeDown Start!!!\r\n", kFailed},
        Write{"MoveLeftStart", NoArgument(MoveLeftStart), 0, kCamera, 10, -1, 16,
              "MoveLeft Start!!!\r\n", kFailed},
        Write{"MoveRightStart", NoArgument(MoveRightStart), 0, kCamera, 10, 1, 16,
              "MoveRight Start!!!\r\n", kFailed},
        Write{"ZoomInStart", NoArgument(ZoomInStart), 0, kCamera, 13, 1, 16, "", kFailed},
        Write{"ZoomOutStart", NoArgument(ZoomOutStart), 0, kCamera, 13, -1, 16, "", kFailed},
        Write{"MoveUpStop", NoArgument(MoveUpStop), 0, kCamera, 11, 0, 16, "MoveUp Stop!!!\r\n",
              kFailed},
        Write{"MoveDownStop", NoArgument(MoveDownStop), 0, kCamera, 11, 0, 16,
              "MoveDown Stop!!!\r\n", kFailed},
        Write{"MoveLeftStop", NoArgument(MoveLeftStop), 0, kCamera, 10, 0, 16,
              "MoveLeft Stop!!!\r\n", kFailed},
        Write{"MoveRightStop", NoArgument(MoveRightStop), 0, kCamera, 10, 0, 16,
              "MoveRight Stop!!!\r\n", kFailed},
        Write{"ZoomStop", NoArgument(ZoomStop), 0, kCamera, 13, 0, 16, "", kFailed}),
    [](const testing::TestParamInfo<Write>& info) { return info.param.label; });

// No movement state is kept: a stop on its own still sends value 0 with flags 16.
TEST(SingleWrite, StopWithoutStartStillSendsTheStop) {
    ScriptedPlatform platform({Camera(kCamera9999Path, "PTZ")});
    EXPECT_EQ(MoveUpStop(), 1);
    EXPECT_THAT(platform.CallsStartingWith("dev0.ksPropertySet"),
                ElementsAre("dev0.ksPropertySet.Set(CameraControl,11) value=0 flags=16"));
}

// Each call enumerates and binds again; the live count stays at five instead of doubling, so
// sessions do not pile up.
TEST(SingleWrite, EachWriteSearchesAndBindsAfresh) {
    ScriptedPlatform platform({Camera(kCamera9999Path, "PTZ")});
    MoveLeftStart();
    MoveLeftStop();
    EXPECT_EQ(platform.CallsStartingWith("EnumerateVideoInputDevices").size(), 2u);
    EXPECT_EQ(platform.CallsStartingWith("dev0.BindToObject").size(), 2u);
    EXPECT_EQ(platform.LiveObjects(), 5);
}

}  // namespace
