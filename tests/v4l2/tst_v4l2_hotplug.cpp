// Unplug and replug at run time: a write of an open session fails with its error line, the
// next operation finds no camera and returns 0 silently, and a replugged camera is found again
// and works, all without restarting anything.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include <linux/videodev2.h>

#include <gmock/gmock.h>

#include "output_capture.h"
#include "session_state.h"
#include "v4l2_test_support.h"

using simulated_camera::PtzCamera;
using simulated_camera::Webcam;
using test_support::Captured;
using test_support::CurrentSession;
using test_support::kEmptySession;
using test_support::kOpenSession;
using test_support::Output;
using ::testing::ElementsAre;
using v4l2_test::CameraName;
using v4l2_test::Enumerate;
using v4l2_test::Paths;

namespace {

// Every test starts with one PTZ camera whose capture node is /dev/video0 and metadata node is
// /dev/video1. The id is kept for reading the write log and for unplugging and replugging that
// camera.
class Hotplug : public v4l2_test::V4l2Test {
protected:
    void SetUp() override {
        V4l2Test::SetUp();
        id = system.AddCamera(PtzCamera(0, 1));
    }
    // -1 until SetUp has added the camera.
    int id = -1;
};

TEST_F(Hotplug, UnplugWhileTheSessionIsOpenThenReplug) {
    ASSERT_EQ(SetBrightness(10), 1);
    ASSERT_EQ(CurrentSession(), kOpenSession);

    // The camera goes away while the next operation is under way: its write fails.
    system.DisconnectOnNextWrite(id);
    // Captured runs the call and records its result together with everything written to standard
    // output and standard error.
    Output output = Captured([] { return SetContrast(20); });
    EXPECT_EQ(output.result, 0);
    EXPECT_EQ(output.out, "SetContrast failed!\n");
    // The standard-error line is printed on every call, even when there is no camera, as the next
    // block shows.
    EXPECT_EQ(output.err, "SetContrast!!!\r\n");
    // The failed write also ends the session, so the next call has to search again.
    EXPECT_EQ(CurrentSession(), kEmptySession);
    ASSERT_FALSE(system.Writes(id).empty());
    // The write that was under way is logged with ENODEV.
    EXPECT_EQ(system.Writes(id).back().error, ENODEV);
    system.Unplug(id);  // the kernel finishes removing it

    // The one after finds no camera: 0, and nothing on standard output.
    output = Captured([] { return SetSaturation(30); });
    EXPECT_EQ(output.result, 0);
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "SetSaturation!!!\r\n");
    // A move with no camera prints nothing, just like the property write above.
    EXPECT_EQ(Captured(MoveLeftStart).out, "");
    EXPECT_EQ(Captured(GoHome).result, 0);
    EXPECT_EQ(CameraName("gone"), "gone");
    EXPECT_EQ(platform().EnumerateVideoInputDevices(), nullptr);

    // Replugged: found again and working.
    system.ClearWrites(id);
    system.Replug(id);
    EXPECT_EQ(CameraName(), "USB PTZ Camera");
    output = Captured([] { return SetSaturation(30); });
    EXPECT_EQ(output.result, 1);
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(MoveLeftStart(), 1);
    EXPECT_EQ(MoveLeftStop(), 1);
    ASSERT_EQ(system.Writes(id).size(), 3u);
    EXPECT_EQ(system.Writes(id)[0].control, static_cast<uint32_t>(V4L2_CID_SATURATION));
    EXPECT_EQ(system.Writes(id)[0].value, 30);
    EXPECT_EQ(system.Writes(id)[0].error, 0);
}

// GoHome writes zoom first and then pauses before writing pan and tilt. The helper thread waits
// for that first write and pulls the camera during the pause, so zoom is the only write logged.
TEST_F(Hotplug, UnplugDuringHomeFailsItsLastWrite) {
    std::atomic<bool> unplugged{false};
    std::thread unplugger([&] {
        // Wait for the zoom write, then pull the camera during the pause after it.
        for (int i = 0; i < 2000 && system.Writes(id).empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        system.Disconnect(id);  // at once, well inside the 100 ms pause
        system.Unplug(id);
        unplugged = true;
    });
    const Output output = Captured(GoHome);
    unplugger.join();
    ASSERT_TRUE(unplugged);
    EXPECT_EQ(output.result, 0);
    EXPECT_EQ(output.out, "Set Extension Property failed !\n");
    EXPECT_EQ(CurrentSession(), kEmptySession);
    const auto writes = system.Writes(id);
    ASSERT_EQ(writes.size(), 1u) << "pan and tilt never reached the camera";
    EXPECT_EQ(writes[0].control, static_cast<uint32_t>(V4L2_CID_ZOOM_ABSOLUTE));
    // A second GoHome finds no camera and prints nothing. After the replug below, it succeeds.
    EXPECT_EQ(Captured(GoHome).out, "");
    system.Replug(id);
    EXPECT_EQ(GoHome(), 1);
}

// An interface held across an unplug fails on both write and read, and binding the old moniker
// fails. A replug does not revive those interfaces; only a new search reaches the camera again.
TEST_F(Hotplug, HeldInterfacesFailAfterUnplugAndStayDeadAfterReplug) {
    auto moniker = v4l2_test::FirstDevice(platform());
    ASSERT_NE(moniker, nullptr);
    auto filter = moniker->BindToObject();
    ASSERT_NE(filter, nullptr);
    auto procAmp = filter->QueryVideoProcAmp();
    auto ksPropertySet = filter->QueryKsPropertySet();
    const auto write = [&] {
        return ksPropertySet->Set(camera::PropertySet::VideoProcAmp, camera::kProcAmpGain, 3,
                                  camera::kFlagsManual);
    };
    ASSERT_TRUE(write());
    system.Unplug(id);
    EXPECT_FALSE(write());
    int32_t value = 0, flags = 0;
    EXPECT_FALSE(procAmp->Get(camera::kProcAmpGain, &value, &flags));
    EXPECT_EQ(moniker->BindToObject(), nullptr) << "the node is gone: binding it fails";
    system.Replug(id);
    EXPECT_FALSE(write()) << "a descriptor from before the unplug stays dead";
    EXPECT_EQ(SetGamma(250), 1) << "a fresh search finds the camera";
}

// Disconnect without Unplug leaves the node present but not answering. Enumeration lists nothing,
// calls return 0 silently, and a replug brings the camera back.
TEST_F(Hotplug, DisconnectedButStillListedIsPassedOver) {
    system.Disconnect(id);
    EXPECT_TRUE(Paths(Enumerate(platform())).empty());
    EXPECT_EQ(Captured([] { return SetHue(3); }).result, 0);
    EXPECT_EQ(Captured([] { return SetGamma(3); }).out, "");
    system.Replug(id);
    EXPECT_EQ(SetHue(3), 1);
}

// The webcam on /dev/video2 stays throughout. Across five cycles, each zoom made while the camera
// is plugged in is applied and each one made while it is unplugged returns 0. That gives five
// applied writes, and the webcam receives none.
TEST_F(Hotplug, TheWebcamBeforeTheCameraStaysWhileTheCameraComesAndGoes) {
    const int webcam = system.AddCamera(Webcam(2, 3));
    system.Unplug(id);
    EXPECT_THAT(Paths(Enumerate(platform())),
                ElementsAre("usb#vid_046d&pid_0825&mi_00#1-1#/dev/video2"));
    for (int cycle = 0; cycle < 5; ++cycle) {
        system.Replug(id);
        EXPECT_EQ(SetZoom(200 + cycle), 1) << cycle;
        system.Unplug(id);
        EXPECT_EQ(SetZoom(200 + cycle), 0) << cycle;
    }
    EXPECT_TRUE(system.Writes(webcam).empty());
    EXPECT_EQ(system.AppliedWrites(id).size(), 5u);
}

}  // namespace
