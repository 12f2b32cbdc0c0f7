// Discovery through the V4L2 back end: device order, capture nodes only, the device path and
// friendly name, and which camera the search picks.
#include <linux/videodev2.h>

#include <gmock/gmock.h>

#include "camera_paths.h"
#include "open_descriptors.h"
#include "session_state.h"
#include "v4l2_test_support.h"

using simulated_camera::Bus;
using simulated_camera::PtzCamera;
using simulated_camera::Webcam;
using test_support::CurrentSession;
using test_support::kEmptySession;
using test_support::kSimulatedCameraPath;
using test_support::OpenDescriptors;
using test_support::SettledDescriptors;
using ::testing::ElementsAre;
using v4l2_test::CameraName;
using v4l2_test::Enumerate;
using v4l2_test::Paths;

namespace {

class Discovery : public v4l2_test::V4l2Test {};

// With no camera added, enumeration yields null rather than an empty list. CameraName hands back
// the default it is given, OpenCamera returns 0, and the session state stays empty.
TEST_F(Discovery, NoDeviceMeansNoEnumerationAndNoCamera) {
    EXPECT_EQ(platform().EnumerateVideoInputDevices(), nullptr);
    EXPECT_EQ(CameraName("unchanged"), "unchanged");
    EXPECT_EQ(OpenCamera(), 0);
    EXPECT_EQ(CurrentSession(), kEmptySession);
}

// From the tests in this file, the first number given to PtzCamera or Webcam is the capture node
// and the second is the metadata node. PtzCamera(0, 1) therefore puts capture on /dev/video0 and
// metadata on /dev/video1.
TEST_F(Discovery, DevicePathAndFriendlyNameExactly) {
    system.AddCamera(PtzCamera(0, 1));
    const auto devices = Enumerate(platform());
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].path, kSimulatedCameraPath);
    // The name is an optional, so comparing against an engaged optional makes a missing name fail
    // instead of matching.
    EXPECT_EQ(devices[0].name, std::optional<std::string>("USB PTZ Camera"));
    EXPECT_EQ(CameraName(), "USB PTZ Camera");
}

// The path is built as usb#vid_<vendor>&pid_<product>&mi_<interface>#<bus port>#<node>. The
// vendor, product and interface come out in lower case even when they are given in upper case, and
// the bus port is copied unchanged.
TEST_F(Discovery, DevicePathUsesLowerCaseHexInterfaceAndBusPort) {
    auto spec = PtzCamera(4, 5);
    spec.idVendor = "5A17";
    spec.idProduct = "9999";
    spec.bInterfaceNumber = "0A";
    spec.busPort = "3-1.2";
    system.AddCamera(spec);
    EXPECT_THAT(Paths(Enumerate(platform())),
                ElementsAre("usb#vid_5a17&pid_9999&mi_0a#3-1.2#/dev/video4"));
}

// A platform-bus device has no vendor or product. Its path takes the form
// platform#<platformName>#<node>, and its friendly name is the node name.
TEST_F(Discovery, PlatformDevicePath) {
    auto spec = Webcam(0);
    spec.bus = Bus::Platform;
    spec.platformName = "vivid.0";
    spec.nodeName = "vivid-000-vid-cap";
    system.AddCamera(spec);
    const auto devices = Enumerate(platform());
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].path, "platform#vivid.0#/dev/video0");
    EXPECT_EQ(devices[0].name, std::optional<std::string>("vivid-000-vid-cap"));
}

TEST_F(Discovery, FriendlyNameFallsBackToTheNodeName) {
    auto spec = PtzCamera(0, 1);
    // Clearing the product leaves the node name as the only source for the friendly name.
    spec.product.reset();
    spec.nodeName = "UVC Camera (5a17:8888)";
    system.AddCamera(spec);
    EXPECT_EQ(CameraName(), "UVC Camera (5a17:8888)");
}

// Nodes are listed by node number. That is neither string order (where "video10" would sort before
// "video2"), nor the order the cameras were added, nor bus-port order.
TEST_F(Discovery, NodesInNumericOrderVideo2BeforeVideo10) {
    auto ten = PtzCamera(10, 11);
    ten.busPort = "1-4";
    ten.product = "Camera Ten";
    auto two = PtzCamera(2, 3);
    two.busPort = "1-3";
    two.product = "Camera Two";
    auto zero = Webcam(0, 1);
    // Added out of order; sysfs order (by bus port) differs from node order as well.
    system.AddCamera(ten);
    // AddCamera returns an id that is later used to read that camera's write log.
    const int second = system.AddCamera(two);
    system.AddCamera(zero);
    EXPECT_THAT(Paths(Enumerate(platform())),
                ElementsAre("usb#vid_046d&pid_0825&mi_00#1-1#/dev/video0",
                            "usb#vid_5a17&pid_8888&mi_00#1-3#/dev/video2",
                            "usb#vid_5a17&pid_8888&mi_00#1-4#/dev/video10"));
    // The webcam on /dev/video0 does not match the search, so the first match in node order is the
    // camera on /dev/video2, not the one on /dev/video10.
    EXPECT_EQ(CameraName(), "Camera Two");
    // SetBrightness returns 1 on success. Its single write must land on the node of the camera
    // that was picked.
    EXPECT_EQ(SetBrightness(5), 1);
    ASSERT_EQ(system.Writes(second).size(), 1u);
    EXPECT_EQ(system.Writes(second)[0].devnode, "/dev/video2");
}

TEST_F(Discovery, MetadataNodesAreSkipped) {
    system.AddCamera(PtzCamera(0, 1));
    // Because the metadata node (/dev/video2) is numbered below the capture node, the listing has
    // to skip it by kind, not by position.
    auto second = Webcam(3, 2);  // metadata node before the capture node
    system.AddCamera(second);
    EXPECT_THAT(Paths(Enumerate(platform())),
                ElementsAre(kSimulatedCameraPath, "usb#vid_046d&pid_0825&mi_00#1-1#/dev/video3"));
}

// PtzCamera(1, 0) makes /dev/video0 the metadata node. The search must pass over it and bind the
// capture node, /dev/video1.
TEST_F(Discovery, CameraWhoseMetadataNodeComesFirstBindsTheCaptureNode) {
    const int id = system.AddCamera(PtzCamera(1, 0));
    EXPECT_EQ(SetContrast(40), 1);
    ASSERT_EQ(system.Writes(id).size(), 1u);
    EXPECT_EQ(system.Writes(id)[0].devnode, "/dev/video1");
}

// The webcam sits on the lower node but does not match, so the search moves on. The saturation
// write, sent as V4L2_CID_SATURATION, reaches only the PTZ camera.
TEST_F(Discovery, NonMatchingWebcamBeforeTheCameraIsPassedOver) {
    const int webcam = system.AddCamera(Webcam(0, 1));
    const int ptz = system.AddCamera(PtzCamera(2, 3));
    EXPECT_EQ(CameraName(), "USB PTZ Camera");
    EXPECT_EQ(SetSaturation(70), 1);
    EXPECT_TRUE(system.Writes(webcam).empty());
    ASSERT_EQ(system.Writes(ptz).size(), 1u);
    EXPECT_EQ(system.Writes(ptz)[0].control, static_cast<uint32_t>(V4L2_CID_SATURATION));
}

// Both cameras match: first only through its default vendor, second only through its default
// product. first is added later and its bus port "2-1" sorts after "1-9", yet it wins because
// /dev/video4 comes before /dev/video6.
TEST_F(Discovery, FirstMatchingCameraWins) {
    auto first = PtzCamera(4, 5);
    first.idProduct = "9999";
    first.busPort = "2-1";
    first.product = "First";
    auto second = PtzCamera(6, 7);
    second.idVendor = "1234";  // matches through pid_8888
    second.busPort = "1-9";
    second.product = "Second";
    const int b = system.AddCamera(second);
    const int a = system.AddCamera(first);
    EXPECT_EQ(CameraName(), "First");
    EXPECT_EQ(SetGamma(200), 1);
    EXPECT_EQ(system.Writes(a).size(), 1u);
    EXPECT_TRUE(system.Writes(b).empty());
}

// With the product changed, the default vendor alone is enough for the camera to be picked.
TEST_F(Discovery, OnlyVendorIdMatches) {
    auto spec = PtzCamera(0, 1);
    spec.idProduct = "0001";
    system.AddCamera(spec);
    EXPECT_EQ(CameraName(), "USB PTZ Camera");
}

// A lone webcam is never picked: the name stays at the default, the write returns 0, and nothing
// is written.
TEST_F(Discovery, WebcamAloneIsNoCamera) {
    const int webcam = system.AddCamera(Webcam(0, 1));
    EXPECT_EQ(CameraName("x"), "x");
    EXPECT_EQ(SetBrightness(1), 0);
    EXPECT_TRUE(system.Writes(webcam).empty());
}

// Binding opens the node, and each facet keeps it open on its own. After the moniker, filter and
// other facets are released, the property set can still write. Once it too is released, the
// descriptor count settles back to where it was.
TEST_F(Discovery, BindingOpensTheNodeAndFacetsShareIt) {
    const int id = system.AddCamera(PtzCamera(0, 1));
    const int before = OpenDescriptors();
    auto moniker = v4l2_test::FirstDevice(platform());
    ASSERT_NE(moniker, nullptr);
    auto filter = moniker->BindToObject();
    ASSERT_NE(filter, nullptr);
    auto procAmp = filter->QueryVideoProcAmp();
    auto ksControl = filter->QueryKsControl();
    auto ksPropertySet = filter->QueryKsPropertySet();
    auto cameraControl = filter->QueryCameraControl();
    ASSERT_TRUE(procAmp && ksControl && ksPropertySet && cameraControl);
    EXPECT_GT(OpenDescriptors(), before);
    filter.reset();
    procAmp.reset();
    ksControl.reset();
    cameraControl.reset();
    EXPECT_TRUE(ksPropertySet->Set(camera::PropertySet::VideoProcAmp, camera::kProcAmpGain, 7,
                                   camera::kFlagsManual))
        << "the last facet still holds the node";
    ksPropertySet.reset();
    moniker.reset();
    EXPECT_EQ(SettledDescriptors(before), before);
    // The write made through the property set's gain entry arrives at the simulated camera as
    // V4L2_CID_GAIN with the value 7.
    EXPECT_EQ(system.GetControl(id, V4L2_CID_GAIN)->value, 7);
}

}  // namespace
