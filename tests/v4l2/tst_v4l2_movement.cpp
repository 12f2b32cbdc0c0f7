// The six moves on every class of real camera, through the real V4L2 back end and a simulated
// camera that clamps like the kernel: the axis moves the way its relative sign says and is still
// once the stop has returned, by speed control or by stepping the absolute control.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include <linux/videodev2.h>

#include <gmock/gmock.h>

#include "v4l2_movement.h"
#include "v4l2_stepper.h"
#include "output_capture.h"
#include "v4l2_test_support.h"

using simulated_camera::Axis;
using simulated_camera::Centred;
using simulated_camera::Control;
using simulated_camera::Write;
using test_support::Captured;
using test_support::Output;

namespace {

using Clock = std::chrono::steady_clock;

// One entry per move: its start and stop functions, the axis it drives, and the sign of the
// relative value its start sends.
struct Move {
    const char* name;
    int (*start)();
    int (*stop)();
    Axis axis;
    int sign;  // the relative value that the start sends
};

// Both zoom moves share ZoomStop.
const Move kMoves[] = {
    {"Up", MoveUpStart, MoveUpStop, Axis::Tilt, -1},
    {"Down", MoveDownStart, MoveDownStop, Axis::Tilt, +1},
    {"Left", MoveLeftStart, MoveLeftStop, Axis::Pan, -1},
    {"Right", MoveRightStart, MoveRightStop, Axis::Pan, +1},
    {"ZoomIn", ZoomInStart, ZoomStop, Axis::Zoom, +1},
    {"ZoomOut", ZoomOutStart, ZoomStop, Axis::Zoom, -1},
};

// The speed control and the absolute control that drive one axis.
struct AxisControls {
    uint32_t speed;
    uint32_t absolute;
};

// Zoom breaks out of the switch to the final return, so zoom, and any value not listed, gets the
// zoom pair.
AxisControls ControlsOf(Axis axis) {
    switch (axis) {
        case Axis::Pan:
            return {V4L2_CID_PAN_SPEED, V4L2_CID_PAN_ABSOLUTE};
        case Axis::Tilt:
            return {V4L2_CID_TILT_SPEED, V4L2_CID_TILT_ABSOLUTE};
        case Axis::Zoom:
            break;
    }
    return {V4L2_CID_ZOOM_CONTINUOUS, V4L2_CID_ZOOM_ABSOLUTE};
}

// Linear search that returns the first control with that id, or null. The pointer points into the
// vector and stops being valid if the vector reallocates.
Control* Find(std::vector<Control>& controls, uint32_t id) {
    for (Control& control : controls) {
        if (control.id == id)
            return &control;
    }
    return nullptr;
}

// Polls `done` for up to three seconds; true once it holds.
template <typename Predicate>
bool Eventually(Predicate done) {
    // `done` is checked before the deadline each time round, so a condition that already holds
    // returns true at once. Checks are spaced 5 ms apart.
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Long enough for a stepper to have written three more times had it not ended.
void SeveralTicks() {
    // Three stepper ticks plus a 20 ms margin.
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * camera::v4l2::kStepperTickMs + 20));
}

class Movement : public v4l2_test::V4l2Test {
protected:
    // Steppers are ended before the base class tears down, so none keeps running into the next
    // test.
    void TearDown() override {
        camera::v4l2::StopSteppers();
        V4l2Test::TearDown();
    }
    // Adds a PTZ camera on /dev/video0 and /dev/video1 whose control list is replaced by the one
    // given.
    int Add(std::vector<Control> controls) {
        simulated_camera::CameraSpec spec = simulated_camera::PtzCamera(0, 1);
        spec.controls = std::move(controls);
        return system.AddCamera(spec);
    }
    // Keeps only the writes made to the axis's speed control or absolute control, in the order
    // they were logged.
    std::vector<Write> WritesOf(int camera, Axis axis) const {
        const AxisControls controls = ControlsOf(axis);
        std::vector<Write> writes;
        for (const Write& write : system.Writes(camera)) {
            if (write.control == controls.speed || write.control == controls.absolute)
                writes.push_back(write);
        }
        return writes;
    }
    // The requested values of the axis's writes that lie outside the range the camera reports.
    std::vector<int32_t> OutOfRange(int camera, Axis axis) const {
        std::vector<int32_t> outside;
        for (const Write& write : WritesOf(camera, axis)) {
            // A write to a control the camera does not list also counts as outside the range.
            const std::optional<Control> control = system.GetControl(camera, write.control);
            if (!control || write.value < control->minimum || write.value > control->maximum)
                outside.push_back(write.value);
        }
        return outside;
    }
};

// Each move is run on a fresh centred camera of each class that moves. The axis must move in the
// direction of the move's sign, be still once the stop returns, receive no later writes, and never
// be sent a value outside its range. Unplugging at the end leaves the next camera, on the same
// nodes, as the only one the search finds.
TEST_F(Movement, EveryMoveOnEveryClassGoesTheWayOfItsSignAndStops) {
    for (const simulated_camera::Profile& profile : simulated_camera::MovementProfiles()) {
        if (!profile.moves)
            continue;  // refuses every move: its own test below
        for (const Move& move : kMoves) {
            SCOPED_TRACE(profile.name + ": " + move.name);
            const int camera = Add(Centred(profile.controls));
            const double before = system.Position(camera, move.axis);

            ASSERT_EQ(Captured(move.start).result, 1);
            EXPECT_TRUE(Eventually([&] {
                // The product is positive only when the axis moved the way of the sign. For
                // example, sign -1 with the position dropping by 5 gives (-5)·(-1) = 5 > 0.
                return (system.Position(camera, move.axis) - before) * move.sign > 0;
            })) << "it did not move that way";

            ASSERT_EQ(Captured(move.stop).result, 1);
            // The write count and the position are taken right after the stop returns, and both
            // must be unchanged several ticks later.
            const std::size_t writes = WritesOf(camera, move.axis).size();
            const double stopped = system.Position(camera, move.axis);
            SeveralTicks();
            EXPECT_FALSE(system.IsMoving(camera, move.axis));
            EXPECT_EQ(system.Position(camera, move.axis), stopped);
            EXPECT_EQ(WritesOf(camera, move.axis).size(), writes) << "a write after the stop";
            EXPECT_THAT(OutOfRange(camera, move.axis), ::testing::IsEmpty());
            system.Unplug(camera);
        }
    }
}

TEST_F(Movement, SpeedControlsThatHoldBothDirectionsAreWrittenAsTheValueComes) {
    // On a camera whose pan speed reaches -1..160 the speed control moves pan; on one whose
    // zoom_continuous is 0..100 a -1 would be clamped to 0, so zoom is stepped instead.
    const int camera = Add(
        Centred(simulated_camera::ClassAControls(simulated_camera::SpeedRanges::BeforeLinux6_20)));
    ASSERT_EQ(MoveLeftStart(), 1);
    ASSERT_EQ(MoveLeftStop(), 1);
    ASSERT_EQ(ZoomOutStart(), 1);
    ASSERT_EQ(ZoomStop(), 1);
    // Only the absolute zoom writes are dropped. What remains shows that left wrote pan speed -1
    // and then 0, and that zoom never wrote to its speed control.
    std::vector<std::pair<uint32_t, int32_t>> speedWrites;
    for (const Write& write : system.Writes(camera)) {
        if (write.control != V4L2_CID_ZOOM_ABSOLUTE)
            speedWrites.emplace_back(write.control, write.value);
    }
    EXPECT_THAT(speedWrites, ::testing::ElementsAre(std::make_pair(V4L2_CID_PAN_SPEED, -1),
                                                    std::make_pair(V4L2_CID_PAN_SPEED, 0)));
    // Zoom still moved, by stepping its absolute control.
    EXPECT_FALSE(WritesOf(camera, Axis::Zoom).empty());
}

// The pan position is reported outside the range. The expected values show that stepping left
// starts from the maximum. For example, with maximum 100 and increment 10, the writes are 90, 80,
// 70 and so on: the maximum minus (i+1) increments.
TEST_F(Movement, StepsAreEvenAndKeptInsideTheRangeFromAPositionReportedOutsideIt) {
    const int camera = Add(simulated_camera::ClassCOutOfRangeControls());
    ASSERT_EQ(MoveLeftStart(), 1);
    ASSERT_TRUE(Eventually([&] { return WritesOf(camera, Axis::Pan).size() >= 4; }));
    ASSERT_EQ(MoveLeftStop(), 1);

    const std::vector<Write> writes = WritesOf(camera, Axis::Pan);
    const Control pan = *system.GetControl(camera, V4L2_CID_PAN_ABSOLUTE);
    // StepIncrement takes {minimum, maximum, step, default}, the same order as ControlRange.
    const int32_t increment =
        camera::v4l2::StepIncrement({pan.minimum, pan.maximum, pan.step, pan.defaultValue});
    for (std::size_t i = 0; i < writes.size(); ++i) {
        EXPECT_EQ(writes[i].control, V4L2_CID_PAN_ABSOLUTE);
        EXPECT_EQ(writes[i].value, pan.maximum - static_cast<int32_t>(i + 1) * increment) << i;
        EXPECT_EQ(writes[i].error, 0);
    }
}

// The axis is placed 2.5 steps from the end it moves toward. For example, with increment 10 and a
// maximum of 100, a +1 move starts at 75 and writes 85, then 95, then 100. That is three writes,
// the last one clamped to the end, after which the stepper stops by itself.
TEST_F(Movement, TheStepperStopsByItselfAtTheEndOfTheRange) {
    for (const Move& move : kMoves) {
        SCOPED_TRACE(move.name);
        std::vector<Control> controls = simulated_camera::ClassCControls();
        Control& absolute = *Find(controls, ControlsOf(move.axis).absolute);
        const int32_t increment = camera::v4l2::StepIncrement(
            {absolute.minimum, absolute.maximum, absolute.step, absolute.defaultValue});
        const int32_t end = move.sign > 0 ? absolute.maximum : absolute.minimum;
        absolute.value = end - move.sign * (2 * increment + increment / 2);  // 2.5 steps away
        const int camera = Add(controls);

        ASSERT_EQ(move.start(), 1);
        ASSERT_TRUE(Eventually([&] {
            // Whether an axis is stepping is looked up by the id of its speed control, including
            // for zoom.
            return !camera::v4l2::AxisStepping(ControlsOf(move.axis).speed);
        })) << "still stepping";
        const std::vector<Write> writes = WritesOf(camera, move.axis);
        ASSERT_EQ(writes.size(), 3u);
        EXPECT_EQ(writes.back().value, end);
        SeveralTicks();
        EXPECT_EQ(WritesOf(camera, move.axis).size(), 3u);
        // A stop after the stepper has ended on its own still returns 1.
        EXPECT_EQ(Captured(move.stop).result, 1);
        system.Unplug(camera);
    }
}

// Starting right while left is stepping must turn the existing stepper, not add a second one. A
// second stepper would interleave decreasing targets with the increasing ones.
TEST_F(Movement, AStartWhileSteppingTurnsTheOneStepper) {
    const int camera = Add(Centred(simulated_camera::ClassCControls()));
    ASSERT_EQ(MoveLeftStart(), 1);
    ASSERT_TRUE(Eventually([&] { return WritesOf(camera, Axis::Pan).size() >= 3; }));
    const std::size_t turnedAt = WritesOf(camera, Axis::Pan).size();
    ASSERT_EQ(MoveRightStart(), 1);
    ASSERT_TRUE(Eventually([&] { return WritesOf(camera, Axis::Pan).size() >= turnedAt + 4; }));
    ASSERT_EQ(MoveRightStop(), 1);

    // One stepper: after the turn every target is one step right of the one before.
    const std::vector<Write> writes = WritesOf(camera, Axis::Pan);
    int left = 0, right = 0;
    for (std::size_t i = 1; i < writes.size(); ++i) {
        (writes[i].value < writes[i - 1].value ? left : right) += 1;
        // Only pairs that lie wholly after the snapshot taken before the right start are required
        // to increase.
        if (i > turnedAt) {
            EXPECT_GT(writes[i].value, writes[i - 1].value) << i;
        }
    }
    // At least two left steps come from the three or more left writes, and at least four right
    // steps come from the writes added after the turn.
    EXPECT_GE(left, 2);
    EXPECT_GE(right, 4);
}

TEST_F(Movement, UnplugWhileSteppingEndsTheStepperAndTheReplugMovesAgain) {
    const int camera = Add(Centred(simulated_camera::ClassCControls()));
    ASSERT_EQ(MoveRightStart(), 1);
    ASSERT_TRUE(Eventually([&] { return !WritesOf(camera, Axis::Pan).empty(); }));
    // Unplugging makes the stepper's writes fail, which ends it. The stop then finds no camera and
    // returns 0.
    system.Unplug(camera);
    EXPECT_TRUE(Eventually([] { return !camera::v4l2::AxisStepping(V4L2_CID_PAN_SPEED); }));
    EXPECT_EQ(Captured(MoveRightStop).result, 0);  // no camera to stop

    system.Replug(camera);
    system.ClearWrites(camera);
    const double before = system.Position(camera, Axis::Pan);
    ASSERT_EQ(Captured(MoveRightStart).result, 1);
    EXPECT_TRUE(Eventually([&] { return system.Position(camera, Axis::Pan) > before; }));
    EXPECT_EQ(Captured(MoveRightStop).result, 1);
}

TEST_F(Movement, AStartWritesItsFirstStepAtOnceOrFails) {
    // A tap moves the camera one step, however soon the stop follows.
    const int camera = Add(Centred(simulated_camera::ClassCControls()));
    ASSERT_EQ(MoveRightStart(), 1);
    ASSERT_EQ(MoveRightStop(), 1);
    // The start writes its first step before returning, so a stop that follows at once still
    // leaves exactly one pan write.
    EXPECT_EQ(WritesOf(camera, Axis::Pan).size(), 1u);

    // The camera goes away as the first step reaches it: the start fails, and nothing steps.
    system.DisconnectOnNextWrite(camera);
    const Output start = Captured(MoveRightStart);
    EXPECT_EQ(start.result, 0);
    EXPECT_EQ(start.out, "Set Extension Property failed !\n");
    EXPECT_FALSE(camera::v4l2::AxisStepping(V4L2_CID_PAN_SPEED));
}

TEST_F(Movement, IoctlsThatASignalInterruptsAreMadeAgain) {
    // Every ioctl meets EINTR before its answer: discovery's capability query, the session's
    // range queries, and the stepper's reads and writes on its own descriptor.
    const int camera = Add(Centred(simulated_camera::ClassCControls()));
    // Every ioctl on this camera is interrupted once before it answers. The move must still
    // succeed, and no logged write may carry an error.
    system.InterruptIoctls(camera, true);
    const double before = system.Position(camera, Axis::Zoom);
    ASSERT_EQ(ZoomInStart(), 1);
    EXPECT_TRUE(Eventually([&] { return WritesOf(camera, Axis::Zoom).size() >= 3; }))
        << "the stepper goes on stepping";
    EXPECT_EQ(ZoomStop(), 1);
    EXPECT_GT(system.Position(camera, Axis::Zoom), before);
    for (const Write& write : WritesOf(camera, Axis::Zoom)) {
        EXPECT_EQ(write.error, 0);
    }
}

// A failing capability query makes the search pass over the camera, so the stop returns 0. It
// still ends the pan stepper, and no write follows.
TEST_F(Movement, AStopThatCannotFindTheCameraStillEndsTheStepper) {
    const int camera = Add(Centred(simulated_camera::ClassCControls()));
    ASSERT_EQ(MoveLeftStart(), 1);
    ASSERT_TRUE(Eventually([&] { return !WritesOf(camera, Axis::Pan).empty(); }));
    system.FailQueryCap(camera, EIO);  // the search passes the camera over; its node still steps
    EXPECT_EQ(Captured(MoveLeftStop).result, 0);
    EXPECT_FALSE(camera::v4l2::AxisStepping(V4L2_CID_PAN_SPEED));
    const std::size_t writes = WritesOf(camera, Axis::Pan).size();
    SeveralTicks();
    EXPECT_EQ(WritesOf(camera, Axis::Pan).size(), writes);
}

// A failed absolute zoom write ends the stepper without any stop call. The last logged write
// carries EIO, and nothing follows it.
TEST_F(Movement, AFailedStepEndsTheStepper) {
    const int camera = Add(Centred(simulated_camera::ClassCControls()));
    ASSERT_EQ(ZoomInStart(), 1);
    ASSERT_TRUE(Eventually([&] { return !WritesOf(camera, Axis::Zoom).empty(); }));
    system.FailControl(camera, V4L2_CID_ZOOM_ABSOLUTE, EIO);
    EXPECT_TRUE(Eventually([] { return !camera::v4l2::AxisStepping(V4L2_CID_ZOOM_CONTINUOUS); }));
    const std::size_t writes = WritesOf(camera, Axis::Zoom).size();
    SeveralTicks();
    EXPECT_EQ(WritesOf(camera, Axis::Zoom).size(), writes);
    EXPECT_EQ(WritesOf(camera, Axis::Zoom).back().error, EIO);
}

TEST_F(Movement, AStopThatCannotLearnThePathStillEndsTheStepper) {
    std::vector<Control> controls = Centred(simulated_camera::ClassCControls());
    // Apart from its id, the control is default-constructed, so it is listed empty.
    Control speed;
    speed.id = V4L2_CID_TILT_SPEED;  // listed empty, as class E lists it: tilt is stepped
    controls.push_back(speed);
    const int camera = Add(controls);
    ASSERT_EQ(MoveUpStart(), 1);
    ASSERT_TRUE(Eventually([&] { return !WritesOf(camera, Axis::Tilt).empty(); }));

    // With its speed control failing, the stop cannot tell how tilt is driven. It prints the
    // failure line and returns 0, yet the stepper ends anyway.
    system.FailControl(camera, V4L2_CID_TILT_SPEED, EIO);
    const Output stop = Captured(MoveUpStop);
    EXPECT_EQ(stop.result, 0);
    EXPECT_EQ(stop.out, "Set Extension Property failed !\n");
    EXPECT_FALSE(camera::v4l2::AxisStepping(V4L2_CID_TILT_SPEED));
    const std::size_t writes = WritesOf(camera, Axis::Tilt).size();
    SeveralTicks();
    EXPECT_EQ(WritesOf(camera, Axis::Tilt).size(), writes);

    // And a start that cannot learn it writes nothing.
    system.ClearWrites(camera);
    EXPECT_EQ(Captured(MoveDownStart).result, 0);
    EXPECT_TRUE(system.Writes(camera).empty());
}

// Every move control is empty, so each start returns 0 and prints the line without stepping, and
// each stop returns 0. Several ticks later, not a single write has been made.
TEST_F(Movement, ACameraWithEveryMoveControlEmptyRefusesEveryMoveAtOnce) {
    const int camera = Add(simulated_camera::ClassEControls());
    for (const Move& move : kMoves) {
        SCOPED_TRACE(move.name);
        const Output start = Captured(move.start);
        EXPECT_EQ(start.result, 0);
        EXPECT_EQ(start.out, "Set Extension Property failed !\n");
        EXPECT_FALSE(camera::v4l2::AxisStepping(ControlsOf(move.axis).speed));
        EXPECT_EQ(Captured(move.stop).result, 0);
    }
    SeveralTicks();
    EXPECT_THAT(system.Writes(camera), ::testing::IsEmpty());
}

struct IncrementCase {
    const char* name;
    camera::v4l2::ControlRange range;
    int32_t increment;
};

// Range/200 is rounded up to a multiple of the step. Pan: 1044000/200 = 5220, rounded up to 7200.
// Zoom 100..400: 300/200 = 1.5, giving 2. Zoom 0..100: 0.5, giving 1. A step of 0 gives 1000/200 =
// 5. The whole int32 span, 4294967295/200 = 21474836.475, rounds up to 21474837, so the span must
// be computed wider than int32.
TEST(StepIncrement, IsTheSmallestMultipleOfTheStepThatSweepsTheRangeIn200Steps) {
    const IncrementCase cases[] = {
        {"pan ±522000 step 3600", {-522000, 522000, 3600, 0}, 7200},
        {"tilt ±324000 step 7200", {-324000, 324000, 7200, 0}, 7200},
        {"zoom 100..400", {100, 400, 1, 100}, 2},
        {"zoom 0..100", {0, 100, 1, 0}, 1},
        {"exactly 200 steps", {0, 2000, 10, 0}, 10},
        {"step of 0 counts as 1", {0, 1000, 0, 0}, 5},
        {"whole int32 range", {INT32_MIN, INT32_MAX, 1, 0}, 21474837},
    };
    for (const IncrementCase& c : cases) {
        EXPECT_EQ(camera::v4l2::StepIncrement(c.range), c.increment) << c.name;
    }
}

// Process exit ends and joins every stepper: a program that returns while an axis steps exits
// normally (an unjoined thread would abort it).
TEST_F(Movement, ExitWhileSteppingJoinsTheStepper) {
    // The threadsafe style runs the death-test child in a fresh process, so it is not forked from
    // a process that already has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Add(Centred(simulated_camera::ClassCControls()));
            if (MoveLeftStart() == 1 && ZoomInStart() == 1) {
                // After 60 ms the pan stepper must still be running, so the process exits with a
                // live stepper. Exit code 0 then depends on exit-time cleanup joining it. Codes 2
                // and 3 mark a failed setup.
                std::this_thread::sleep_for(std::chrono::milliseconds(60));
                std::exit(camera::v4l2::AxisStepping(V4L2_CID_PAN_SPEED) ? 0 : 3);
            }
            std::exit(2);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
