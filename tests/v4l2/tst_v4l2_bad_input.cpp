// Bad input from the system: each case has a defined result and nothing crashes. Where a
// device is damaged, a good camera (pid_9999 at /dev/video4) sits behind it, so the test shows
// both that the damaged device is passed over and that the search goes on.
#include <cerrno>
#include <cstdio>

#include <linux/capability.h>
#include <linux/videodev2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include <umockdev.h>

#include "camera_paths.h"
#include "output_capture.h"
#include "v4l2_test_support.h"

using simulated_camera::CameraSpec;
using simulated_camera::PtzCamera;
using simulated_camera::Webcam;
using test_support::Captured;
using test_support::kSimulatedCameraPath;
using ::testing::ElementsAre;
using v4l2_test::CameraName;
using v4l2_test::Enumerate;
using v4l2_test::Paths;

namespace {

// Feeds damaged sysfs data, device nodes and names to the V4L2 back end on a umockdev testbed,
// through the V4l2Test fixture and its simulated system. A case either edits a CameraSpec before
// AddCamera or changes the testbed afterwards, then checks the enumerated paths, CameraName, and
// which camera a setter's write reached. The later cases cover names: the cut at 255 bytes on a
// UTF-8 boundary, replacement of invalid bytes and control characters, the end at a NUL, and the
// fallback to the node name. kGoodPath is the path the good camera must be listed under; its
// product id, bus port and node come from Good().
const char kGoodPath[] = "usb#vid_5a17&pid_9999&mi_00#1-5#/dev/video4";

// Node 4 with metadata node 5, product id 9999 and bus port 1-5, so its path differs from the
// damaged camera's.
CameraSpec Good() {
    CameraSpec spec = PtzCamera(4, 5);
    spec.idProduct = "9999";
    spec.busPort = "1-5";
    spec.product = "Good";
    return spec;
}

// The damaged one: a camera of the family at /dev/video0 (metadata /dev/video1).
CameraSpec Damaged() {
    // Keeps the family's own ids, so only the field each test breaks can keep it out of the
    // search.
    CameraSpec spec = PtzCamera(0, 1);
    spec.product = "Damaged";
    return spec;
}

// Drops the capabilities that let root ignore file permissions, for the calling thread, while
// it lives (so that a node with mode 000 refuses to open with EACCES, as for a user).
class WithoutFileOverride {
public:
    // Version 3 with pid 0 addresses the calling thread and reads two data words; if capget fails,
    // nothing changes and the destructor does nothing.
    WithoutFileOverride() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        // Both capabilities are numbered below 32, so they sit in the first word; only the
        // effective set is cleared, and the permitted set keeps them so the destructor can restore
        // them.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        changed_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~WithoutFileOverride() {
        // Writes the saved sets back only when the drop took effect.
        if (changed_)
            syscall(SYS_capset, &header_, saved_);
    }

private:
    __user_cap_header_struct header_{};
    // The sets read at construction, written back on destruction.
    __user_cap_data_struct saved_[2]{};
    bool changed_ = false;
};

class BadInput : public v4l2_test::V4l2Test {
protected:
    // The damaged camera is passed over and the good one found, named and written.
    void ExpectOnlyTheGoodCamera() {
        EXPECT_THAT(Paths(Enumerate(platform())), ElementsAre(kGoodPath));
        EXPECT_EQ(CameraName(), "Good");
        // Clearing first makes the count of one refer to this SetBrightness alone.
        system.ClearWrites(good);
        EXPECT_EQ(SetBrightness(9), 1);
        EXPECT_EQ(system.Writes(good).size(), 1u);
        EXPECT_TRUE(system.Writes(damaged).empty());
    }
    // Replaces a sysfs attribute by a directory: present but unreadable.
    void MakeUnreadable(const std::string& devpath, const std::string& name) {
        const std::string file = system.HostPath(devpath + "/" + name);
        // The file is removed and a directory made in its place, so reading the attribute fails. A
        // failing ASSERT here ends only this helper, not the test.
        std::remove(file.c_str());
        ASSERT_EQ(mkdir(file.c_str(), 0755), 0) << file;
    }

    // Indices from AddCamera; -1 until a test adds its cameras.
    int damaged = -1;
    int good = -1;
};

TEST_F(BadInput, MissingIdVendor) {
    auto spec = Damaged();
    // Each of these first three cases resets one optional field of the spec, so the camera has no
    // value for that attribute.
    spec.idVendor.reset();
    damaged = system.AddCamera(spec);
    good = system.AddCamera(Good());
    ExpectOnlyTheGoodCamera();
}

TEST_F(BadInput, MissingIdProduct) {
    auto spec = Damaged();
    spec.idProduct.reset();
    damaged = system.AddCamera(spec);
    good = system.AddCamera(Good());
    ExpectOnlyTheGoodCamera();
}

TEST_F(BadInput, MissingInterfaceNumber) {
    auto spec = Damaged();
    spec.bInterfaceNumber.reset();
    damaged = system.AddCamera(spec);
    good = system.AddCamera(Good());
    ExpectOnlyTheGoodCamera();
}

TEST_F(BadInput, UnreadableIdVendor) {
    damaged = system.AddCamera(Damaged());
    good = system.AddCamera(Good());
    // idVendor lives in the USB device's sysfs directory, while bInterfaceNumber, in the next
    // case, lives in the interface's.
    MakeUnreadable(system.DeviceSysPath(damaged), "idVendor");
    ExpectOnlyTheGoodCamera();
}

TEST_F(BadInput, UnreadableInterfaceNumber) {
    damaged = system.AddCamera(Damaged());
    good = system.AddCamera(Good());
    MakeUnreadable(system.InterfaceSysPath(damaged), "bInterfaceNumber");
    ExpectOnlyTheGoodCamera();
}

TEST_F(BadInput, NonHexOrWronglySizedIdVendor) {
    for (const char* vendor : {"5a1g", "5a170", "5a17000000000000000000000000", "5a1", "", "0x5a",
                               " 5a1", "5a\n1", "\xff\xfe\xfd\xfc"}) {
        // Each value is either not hex or not four characters long. SCOPED_TRACE adds it to any
        // failure in this pass; each pass builds its own SimulatedSystem and clears the platform
        // hook at its end, so passes do not see each other's cameras.
        SCOPED_TRACE(vendor);
        simulated_camera::SimulatedSystem local;
        auto spec = Damaged();
        spec.idVendor = vendor;
        const int d = local.AddCamera(spec);
        const int g = local.AddCamera(Good());
        EXPECT_THAT(Paths(Enumerate(platform())), ElementsAre(kGoodPath));
        EXPECT_EQ(SetContrast(5), 1);
        EXPECT_TRUE(local.Writes(d).empty());
        EXPECT_EQ(local.Writes(g).size(), 1u);
        camera::UsePlatformForTesting(nullptr);
    }
}

TEST_F(BadInput, NonHexIdProductThatWouldMatchIsNotAMatch) {
    auto spec = Damaged();
    spec.idProduct = "8888x";  // carries the pattern, but is no four-digit id
    damaged = system.AddCamera(spec);
    good = system.AddCamera(Good());
    ExpectOnlyTheGoodCamera();
}

TEST_F(BadInput, UnreadableProductFallsBackToTheNodeName) {
    auto spec = Damaged();
    spec.nodeName = "Node name";
    damaged = system.AddCamera(spec);
    MakeUnreadable(system.DeviceSysPath(damaged), "product");
    // The product is unreadable, so the node's name is used, and the camera still takes writes.
    EXPECT_EQ(CameraName(), "Node name");
    EXPECT_EQ(SetSharpness(3), 1);
    EXPECT_EQ(system.Writes(damaged).size(), 1u);
}

TEST_F(BadInput, NoProductAndNoNodeNameLeavesTheNameButTheCameraWorks) {
    auto spec = Damaged();
    spec.product.reset();
    spec.nodeName = "";
    damaged = system.AddCamera(spec);
    MakeUnreadable(system.VideoSysPath(damaged), "name");
    const auto devices = Enumerate(platform());
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].path, kSimulatedCameraPath);
    // Neither the product nor the node gives a name, so the device has none and CameraName returns
    // its argument unchanged; the camera is still found and written.
    EXPECT_EQ(devices[0].name, std::nullopt);
    EXPECT_EQ(CameraName("before"), "before");
    EXPECT_EQ(SetSharpness(3), 1);
}

TEST_F(BadInput, DeviceLinkThatLeadsNowhereIsNotFollowed) {
    // The node's `device` link is not used: the USB device is found by the node's ancestry.
    damaged = system.AddCamera(Damaged());
    // The link points at a path that does not exist, yet the camera is found and written.
    umockdev_testbed_set_attribute_link(system.testbed(), system.VideoSysPath(damaged).c_str(),
                                        "device", "../../../../nowhere/at/all");
    const auto devices = Enumerate(platform());
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].path, kSimulatedCameraPath);
    EXPECT_EQ(SetHue(2), 1);
}

TEST_F(BadInput, ClassEntryThatLeadsNowhereIsPassedOver) {
    good = system.AddCamera(Good());
    damaged = good;
    const std::string entry = system.SysDir() + "/class/video4linux/video2";
    // A class entry whose target directory does not exist must be skipped without ending the
    // search.
    ASSERT_EQ(symlink("../../devices/pci0000:00/nowhere/video4linux/video2", entry.c_str()), 0);
    EXPECT_THAT(Paths(Enumerate(platform())), ElementsAre(kGoodPath));
    EXPECT_EQ(CameraName(), "Good");
    EXPECT_EQ(SetBrightness(1), 1);
}

TEST_F(BadInput, NodeThatRefusesToOpen) {
    damaged = system.AddCamera(Damaged());
    good = system.AddCamera(Good());
    // Mode 000, together with the dropped capabilities, makes opening /dev/video0 fail with
    // EACCES.
    ASSERT_EQ(chmod(system.HostPath("/dev/video0").c_str(), 0), 0);
    WithoutFileOverride asUser;
    // Each search that reaches a refusing node costs one of umockdev's 50 failed-open slots:
    // this test makes four.
    EXPECT_THAT(Paths(Enumerate(platform())), ElementsAre(kGoodPath));
    EXPECT_EQ(CameraName(), "Good");
    EXPECT_EQ(SetBrightness(9), 1);
    EXPECT_TRUE(system.Writes(damaged).empty());
    EXPECT_EQ(system.Writes(good).size(), 1u);
}

TEST_F(BadInput, NodeThatStopsOpeningBetweenSearchAndBind) {
    damaged = system.AddCamera(Damaged());
    // The moniker is taken while the node still opens; the bind that follows must return nullptr.
    auto moniker = v4l2_test::FirstDevice(platform());
    ASSERT_NE(moniker, nullptr);
    ASSERT_EQ(chmod(system.HostPath("/dev/video0").c_str(), 0), 0);
    WithoutFileOverride asUser;
    EXPECT_EQ(moniker->BindToObject(), nullptr);
}

TEST_F(BadInput, QueryCapFailing) {
    damaged = system.AddCamera(Damaged());
    good = system.AddCamera(Good());
    // QUERYCAP failing with EIO keeps the damaged camera out of the search; 0 clears the failure,
    // after which it is found again and CameraName reports it rather than the good one.
    system.FailQueryCap(damaged, EIO);
    ExpectOnlyTheGoodCamera();
    system.FailQueryCap(damaged, 0);
    EXPECT_EQ(CameraName(), "Damaged");
}

TEST_F(BadInput, NodeWithoutADriverAnswersNoQueryCap) {
    auto spec = Damaged();
    spec.answersIoctls = false;  // ENOTTY for every ioctl
    damaged = system.AddCamera(spec);
    good = system.AddCamera(Good());
    ExpectOnlyTheGoodCamera();
}

TEST_F(BadInput, SixtyFourVideoNodes) {
    // Nodes 0 to 62: webcams (even) and nodes without a driver (odd); the camera is node 63.
    std::vector<int> others;
    for (unsigned n = 0; n < 63; ++n) {
        auto spec = Webcam(n, std::nullopt);
        spec.busPort = "2-" + std::to_string(n + 1);
        // Even n answer ioctls and odd n do not, so only the 32 webcams at nodes 0, 2, ..., 62 are
        // listed, plus the camera: 33 paths.
        spec.answersIoctls = n % 2 == 0;
        others.push_back(system.AddCamera(spec));
    }
    auto spec = PtzCamera(63, std::nullopt);
    spec.busPort = "1-9";
    const int ptz = system.AddCamera(spec);
    const auto paths = Paths(Enumerate(platform()));
    ASSERT_EQ(paths.size(), 33u);
    for (std::size_t i = 0; i < 32; ++i) {
        // Webcam i sits at node 2i with bus port 2-(2i+1); for i = 1 that is
        // "usb#vid_046d&pid_0825&mi_00#2-3#/dev/video2".
        EXPECT_EQ(paths[i], "usb#vid_046d&pid_0825&mi_00#2-" + std::to_string(2 * i + 1) +
                                "#/dev/video" + std::to_string(2 * i));
    }
    EXPECT_EQ(paths[32], "usb#vid_5a17&pid_8888&mi_00#1-9#/dev/video63");
    // CameraName passes over the 32 webcams listed before the camera and names the camera, and
    // only the camera gets the write.
    EXPECT_EQ(CameraName(), "USB PTZ Camera");
    EXPECT_EQ(SetBrightness(4), 1);
    EXPECT_EQ(system.Writes(ptz).size(), 1u);
    for (int other : others)
        EXPECT_TRUE(system.Writes(other).empty());
}

TEST_F(BadInput, ProductNameOfFourKibibytesIsCut) {
    auto spec = Damaged();
    spec.product = std::string(4096, 'A');
    spec.nodeName = "Node name";
    damaged = system.AddCamera(spec);
    // A 4096-byte product is cut to its first 255 bytes, and the node name is not used.
    EXPECT_EQ(CameraName(), std::string(255, 'A'));
    EXPECT_EQ(SetGamma(150), 1);
}

TEST_F(BadInput, LongMultiByteNameIsCutOnACharacterBoundary) {
    std::string name;
    for (int i = 0; i < 2048; ++i)
        name += "\xC3\xA9";  // é
    auto spec = Damaged();
    spec.product = name;
    damaged = system.AddCamera(spec);
    std::string expected;
    // 2048 two-byte characters make 4096 bytes; 255 bytes would end inside the 128th character, so
    // 127 characters (254 bytes) are kept.
    for (int i = 0; i < 127; ++i)
        expected += "\xC3\xA9";
    EXPECT_EQ(CameraName(), expected);
}

TEST_F(BadInput, InvalidUtf8AndControlCharactersInTheName) {
    auto spec = Damaged();
    spec.product = std::string("PTZ\xFF\x01") + "Cam\tera\x7F\xE2\x82\xC3\xA9 line\nbreak\r";
    damaged = system.AddCamera(spec);
    // Each invalid byte (FF, and E2 and 82 of the unfinished sequence) becomes U+FFFD, encoded EF
    // BF BD; the control characters 01, tab, 7F and newline become spaces; the trailing carriage
    // return leaves nothing behind.
    EXPECT_EQ(CameraName(), "PTZ\xEF\xBF\xBD Cam era \xEF\xBF\xBD\xEF\xBF\xBD\xC3\xA9 line break");
    const auto devices = Enumerate(platform());
    ASSERT_EQ(devices.size(), 1u);
    // A damaged name does not keep the camera from being found or written.
    EXPECT_EQ(devices[0].path, kSimulatedCameraPath);
    EXPECT_EQ(SetBrightness(2), 1);
}

TEST_F(BadInput, NameWithANulByte) {
    auto spec = Damaged();
    spec.product = std::string("Cam\0era", 7);
    damaged = system.AddCamera(spec);
    // sysfs values are C strings to libudev: the name ends at the NUL.
    EXPECT_EQ(CameraName(), "Cam");
}

TEST_F(BadInput, NodeNamesThatAreNotVideoNodesAreIgnored) {
    good = system.AddCamera(Good());
    damaged = good;
    // A v4l-subdev and a radio node in the same subsystem, and "video" with a bad number.
    for (const char* name : {"v4l-subdev0", "radio0", "video007", "videox"}) {
        // Each entry uses umockdev's text format, with P: for the sysfs path and E: for a
        // property; all four are in video4linux, but none has a video node's name.
        const std::string description = std::string("P: /devices/platform/odd/video4linux/") +
                                        name + "\nE: SUBSYSTEM=video4linux\n";
        GError* error = nullptr;
        ASSERT_TRUE(umockdev_testbed_add_from_string(system.testbed(), description.c_str(), &error))
            << name;
    }
    // Only the good camera is listed.
    EXPECT_THAT(Paths(Enumerate(platform())), ElementsAre(kGoodPath));
}

}  // namespace
