// No descriptor leaks: after 1,000 operations (with and without a camera, with failing writes)
// the process holds as many open descriptors as before.
#include <cerrno>

#include <linux/videodev2.h>

#include <gmock/gmock.h>

#include "open_descriptors.h"
#include "output_capture.h"
#include "v4l2_test_support.h"

using simulated_camera::PtzCamera;
using simulated_camera::Webcam;
using test_support::OutputCapture;
using test_support::SettledDescriptors;
using v4l2_test::CameraName;

namespace {

constexpr int kOperations = 1000;

// One of a round of operations that touch every path of the back end: search, name, bind,
// the four facets, property-set writes, relative moves and orientation commands.
int Operation(int i) {
    switch (i % 8) {
        case 0:
            return SetBrightness(i % 50);
        case 1:
            return MoveUpStart();
        case 2:
            return MoveUpStop();
        case 3:
            return SetZoom(100 + i % 300);
        case 4:
            return SetRoll(1 + i % 4);
        case 5:
            return SetWhiteBalance(2800 + i);
        case 6:
            return SetPowerline(i % 3);
        default: {
            std::string name;
            GetCameraName(name);
            return name.empty() ? 0 : 1;
        }
    }
}

class DescriptorLeaks : public v4l2_test::V4l2Test {
protected:
    // Runs the operations with standard output and error captured (failing writes print a
    // line each), and returns how many succeeded.
    int RunOperations() {
        OutputCapture capture;
        int succeeded = 0;
        for (int i = 0; i < kOperations; ++i)
            succeeded += Operation(i);
        stdoutText = capture.Finish().out;
        return succeeded;
    }
    // The count before: after one round, so that anything a library sets up once is there.
    int Baseline() {
        for (int i = 0; i < 8; ++i)
            Operation(i);
        CloseCamera();
        return SettledDescriptors();
    }
    // The count after, with the session closed like at the start.
    int After(int before) {
        CloseCamera();
        const int after = SettledDescriptors(before);
        return after;
    }

    std::string stdoutText;
};

TEST_F(DescriptorLeaks, WithoutAnyDevice) {
    const int before = Baseline();
    EXPECT_EQ(RunOperations(), 0);
    EXPECT_EQ(After(before), before);
}

TEST_F(DescriptorLeaks, WithOnlyANonMatchingWebcam) {
    system.AddCamera(Webcam(0, 1));
    const int before = Baseline();
    EXPECT_EQ(RunOperations(), 0);
    EXPECT_EQ(After(before), before);
}

TEST_F(DescriptorLeaks, WithTheCamera) {
    const int id = system.AddCamera(PtzCamera(0, 1));
    const int before = Baseline();
    system.ClearWrites(id);
    EXPECT_EQ(RunOperations(), kOperations);
    EXPECT_EQ(After(before), before);
    // Seven writing operations in each round of eight, SetWhiteBalance with two writes.
    EXPECT_EQ(system.AppliedWrites(id).size(), static_cast<std::size_t>(kOperations));
}

TEST_F(DescriptorLeaks, WithFailingWrites) {
    const int id = system.AddCamera(PtzCamera(0, 1));
    const int before = Baseline();
    system.FailControl(id, V4L2_CID_BRIGHTNESS, EIO);
    system.FailControl(id, V4L2_CID_TILT_SPEED, EBUSY);
    system.FailControl(id, V4L2_CID_HFLIP, ENODEV);
    system.RemoveControl(id, V4L2_CID_VFLIP);
    system.FailControl(id, V4L2_CID_WHITE_BALANCE_TEMPERATURE, EPIPE);
    RunOperations();
    EXPECT_NE(stdoutText.find("SetBrightness failed !\n"), std::string::npos);
    EXPECT_NE(stdoutText.find("Set Extension Property failed !\n"), std::string::npos);
    EXPECT_NE(stdoutText.find("SetWhiteBalance failed !\n"), std::string::npos);
    EXPECT_EQ(After(before), before);
}

TEST_F(DescriptorLeaks, WhileTheCameraComesAndGoes) {
    const int id = system.AddCamera(PtzCamera(0, 1));
    const int before = Baseline();
    OutputCapture capture;
    for (int i = 0; i < kOperations; ++i) {
        if (i % 100 == 50)
            system.Unplug(id);
        if (i % 100 == 99)
            system.Replug(id);
        if (i % 100 == 20)
            system.DisconnectOnNextWrite(id);
        Operation(i);
    }
    capture.Finish();
    EXPECT_EQ(After(before), before);
}

}  // namespace
