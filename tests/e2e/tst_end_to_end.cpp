// The panel as a user meets it: the real program, a real X server, a simulated USB camera, and
// keys and clicks from xdotool. Run as: tst_end_to_end <path of camera-controller>.
#include <linux/videodev2.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "command_output.h"

#include "simulated_camera.h"

using namespace std::chrono_literals;
using simulated_camera::SimulatedSystem;

namespace {

std::string program;

// Where the window's controls are, in window coordinates (the form's layout; the pages start
// below the 55-pixel tab bar at y 77).
struct Point {
    int x;
    int y;
};
constexpr Point kHome{190, 254};
constexpr Point kLeft{32, 185};
constexpr Point kEmptyArea{250, 285};
constexpr Point kPictureTab{78, 48};
constexpr Point kMirror{80, 113};
constexpr Point kClose{368, 16};

int Shell(const std::string& command) {
    return std::system(command.c_str());
}

class EndToEnd : public testing::Test {
protected:
    // The camera's controls; the fixtures of other classes of camera give theirs.
    virtual std::vector<simulated_camera::Control> Controls() const {
        return simulated_camera::PtzControls();
    }

    void SetUp() override {
        simulated_camera::CameraSpec spec = simulated_camera::PtzCamera();
        spec.controls = Controls();
        camera_ = system_.AddCamera(spec);
        pid_ = fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int tries = 0; tries < 200 && window_.empty(); ++tries) {
            std::this_thread::sleep_for(50ms);
            window_ = CommandOutput(
                "xdotool search --onlyvisible --name '^Parolux USB Camera Controller$'"
                " 2>/dev/null | head -n 1");
            while (!window_.empty() && window_.back() == '\n') {
                window_.pop_back();
            }
        }
        ASSERT_FALSE(window_.empty()) << "the window never appeared";
        // The keys go to the window under the pointer, and to the focused one.
        Move({200, 150});
        Shell("xdotool windowfocus --sync " + window_);
        std::this_thread::sleep_for(200ms);
    }

    void TearDown() override {
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    void Move(Point at) {
        Shell("xdotool mousemove --sync --window " + window_ + " " + std::to_string(at.x) + " " +
              std::to_string(at.y));
    }
    void Click(Point at) {
        Move(at);
        Shell("xdotool click 1");
    }

    // The writes that reached the camera, once there are at least `count` (or after 5 s).
    std::vector<simulated_camera::Write> WaitForWrites(std::size_t count) {
        for (int tries = 0; tries < 100; ++tries) {
            if (system_.Writes(camera_).size() >= count) {
                break;
            }
            std::this_thread::sleep_for(50ms);
        }
        return system_.Writes(camera_);
    }

    // Holds a key for 400 ms, and lets the writes of its release arrive.
    void HoldKey(const std::string& key) {
        Shell("xdotool keydown " + key);
        std::this_thread::sleep_for(400ms);
        Shell("xdotool keyup " + key);
        std::this_thread::sleep_for(200ms);
    }

    // Nothing more is written and the axis stands still, a while after `writes` writes.
    void ExpectStillAfter(std::size_t writes, simulated_camera::Axis axis) {
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(system_.Writes(camera_).size(), writes) << "a step after the release";
        EXPECT_FALSE(system_.IsMoving(camera_, axis));
    }

    // Exactly one pan to the left, then its stop.
    void ExpectPanLeftThenStop() {
        const auto writes = WaitForWrites(2);
        ASSERT_EQ(writes.size(), 2u);
        EXPECT_EQ(writes[0].control, uint32_t(V4L2_CID_PAN_SPEED));
        EXPECT_EQ(writes[0].value, -1);
        EXPECT_EQ(writes[1].control, uint32_t(V4L2_CID_PAN_SPEED));
        EXPECT_EQ(writes[1].value, 0);
    }

    SimulatedSystem system_;
    int camera_ = -1;
    pid_t pid_ = -1;
    std::string window_;
};

TEST_F(EndToEnd, StartingWritesNothingAndHoldingLeftPansUntilTheRelease) {
    EXPECT_TRUE(system_.Writes(camera_).empty());
    Shell("xdotool keydown Left");
    std::this_thread::sleep_for(300ms);
    Shell("xdotool keyup Left");
    ExpectPanLeftThenStop();
}

TEST_F(EndToEnd, HomeSendsZoomPanAndTiltToTheirDefaultsWithPauses) {
    Click(kHome);
    const auto writes = WaitForWrites(3);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].control, uint32_t(V4L2_CID_ZOOM_ABSOLUTE));
    EXPECT_EQ(writes[0].value, 120);
    EXPECT_EQ(writes[1].control, uint32_t(V4L2_CID_PAN_ABSOLUTE));
    EXPECT_EQ(writes[1].value, 3600);
    EXPECT_EQ(writes[2].control, uint32_t(V4L2_CID_TILT_ABSOLUTE));
    EXPECT_EQ(writes[2].value, -3600);
    EXPECT_GE(writes[1].time - writes[0].time, 100ms);
    EXPECT_GE(writes[2].time - writes[1].time, 100ms);
}

TEST_F(EndToEnd, CheckingMirrorFlipsThePictureHorizontally) {
    Click(kPictureTab);
    std::this_thread::sleep_for(200ms);
    Click(kMirror);
    const auto writes = WaitForWrites(1);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].control, uint32_t(V4L2_CID_HFLIP));
    EXPECT_EQ(writes[0].value, 1);
}

TEST_F(EndToEnd, ReleasingAMoveButtonOutsideItStillStopsTheCamera) {
    Move(kLeft);
    Shell("xdotool mousedown 1");
    std::this_thread::sleep_for(200ms);
    Move(kEmptyArea);
    Shell("xdotool mouseup 1");
    ExpectPanLeftThenStop();
}

// The last write to pan, once the writes have settled.
int32_t LastPanWrite(SimulatedSystem& system, int camera) {
    std::this_thread::sleep_for(300ms);
    int32_t last = 99;
    for (const simulated_camera::Write& write : system.Writes(camera)) {
        if (write.control == V4L2_CID_PAN_SPEED)
            last = write.value;
    }
    return last;
}

TEST_F(EndToEnd, ARightClickDuringAHeldLeftPressStillEndsWithTheStop) {
    // Left held on the arrow, a right click outside it, back over the arrow, left let go: the
    // move started twice (coming back re-presses the button) and stopped once.
    Move(kLeft);
    Shell("xdotool mousedown 1");
    std::this_thread::sleep_for(150ms);
    Move(kEmptyArea);
    Shell("xdotool click 3");
    Move(kLeft);
    std::this_thread::sleep_for(150ms);
    Shell("xdotool mouseup 1");
    EXPECT_EQ(LastPanWrite(system_, camera_), 0);
}

TEST_F(EndToEnd, ARightPressDuringAHeldKeyStillEndsWithTheStop) {
    Move(kLeft);
    Shell("xdotool keydown Left");
    std::this_thread::sleep_for(150ms);
    Shell("xdotool mousedown 3");
    Move(kEmptyArea);
    Shell("xdotool mouseup 3");
    std::this_thread::sleep_for(150ms);
    Shell("xdotool keyup Left");
    EXPECT_EQ(LastPanWrite(system_, camera_), 0);
}

// The writes of one control, in order.
std::vector<int32_t> ValuesOf(const std::vector<simulated_camera::Write>& writes,
                              uint32_t control) {
    std::vector<int32_t> values;
    for (const simulated_camera::Write& write : writes) {
        if (write.control == control)
            values.push_back(write.value);
    }
    return values;
}

// A camera with absolute pan, tilt and zoom only: the panel steps them.
class AbsoluteOnlyCamera : public EndToEnd {
protected:
    std::vector<simulated_camera::Control> Controls() const override {
        return simulated_camera::Centred(simulated_camera::ClassCControls());
    }
};

TEST_F(AbsoluteOnlyCamera, HoldingLeftStepsPanTowardItsMinimumUntilTheRelease) {
    const double before = system_.Position(camera_, simulated_camera::Axis::Pan);
    HoldKey("Left");
    const std::vector<simulated_camera::Write> writes = system_.Writes(camera_);
    const std::vector<int32_t> pan = ValuesOf(writes, V4L2_CID_PAN_ABSOLUTE);
    EXPECT_EQ(pan.size(), writes.size()) << "only pan is written";
    ASSERT_GE(pan.size(), 3u);
    EXPECT_TRUE(std::is_sorted(pan.rbegin(), pan.rend())) << "every step goes left";
    EXPECT_LT(system_.Position(camera_, simulated_camera::Axis::Pan), before);
    ExpectStillAfter(writes.size(), simulated_camera::Axis::Pan);
}

// A camera whose zoom speed runs one way only (0..100, as kernels before 6.20 report it): a
// wide zoom sent to it would be clamped to a stop, so the panel steps the absolute zoom.
class OneWayZoomSpeedCamera : public EndToEnd {
protected:
    std::vector<simulated_camera::Control> Controls() const override {
        return simulated_camera::Centred(
            simulated_camera::ClassAControls(simulated_camera::SpeedRanges::BeforeLinux6_20));
    }
};

TEST_F(OneWayZoomSpeedCamera, HoldingWZoomsOut) {
    const double before = system_.Position(camera_, simulated_camera::Axis::Zoom);
    HoldKey("w");
    const std::size_t writes = system_.Writes(camera_).size();
    EXPECT_LT(system_.Position(camera_, simulated_camera::Axis::Zoom), before);
    EXPECT_TRUE(ValuesOf(system_.Writes(camera_), V4L2_CID_ZOOM_CONTINUOUS).empty());
    ExpectStillAfter(writes, simulated_camera::Axis::Zoom);
}

TEST_F(EndToEnd, CloseButtonEndsTheProgramWithExitCodeZero) {
    Click(kClose);
    int status = -1;
    pid_t ended = 0;
    for (int tries = 0; tries < 100 && ended == 0; ++tries) {
        std::this_thread::sleep_for(50ms);
        ended = waitpid(pid_, &status, WNOHANG);
    }
    ASSERT_EQ(ended, pid_) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(system_.Writes(camera_).empty());
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <camera-controller>\n", argv[0]);
        return 2;
    }
    program = argv[1];
    return RUN_ALL_TESTS();
}
