// A simulated USB camera for tests on Linux: umockdev emulates the sysfs tree of one or more
// USB (or platform) cameras, and a C++ ioctl handler answers the V4L2 ioctls on their
// /dev/videoN nodes: capabilities, controls (plain and extended), and the one picture format
// (YUYV 640 x 480, 30 frames a second) that control panels and libv4l2 ask for.
// The test program must run under `umockdev-wrapper`.
//
// Control writes are treated as uvcvideo treats them: integer and boolean values are rounded
// to the step and clamped into the range, and the write succeeds with the stored value handed
// back; a menu index outside the menu is EINVAL; a control whose automatic switch is on is
// inactive (V4L2_CTRL_FLAG_INACTIVE) and a write of it is EACCES. Pan, tilt and zoom move as
// camera_motion.h describes.
//
//   simulated_camera::SimulatedSystem system;                  // an empty system
//   int camera = system.AddCamera(simulated_camera::PtzCamera()); // plugged in at once
//   ... operate ...
//   system.Writes(camera);                                     // every VIDIOC_S_CTRL, timed
//   system.FailControl(camera, V4L2_CID_GAIN, EIO);            // the next write of gain fails
//   system.Unplug(camera); system.Replug(camera);
//
// Thread safety: the ioctl handler runs on umockdev's worker thread; every member function may
// be called from the test thread at any time.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "camera_controls.h"
#include "camera_motion.h"

typedef struct _UMockdevTestbed UMockdevTestbed;
typedef struct _UMockdevIoctlBase UMockdevIoctlBase;
typedef struct _UMockdevIoctlClient UMockdevIoctlClient;

namespace simulated_camera {

enum class Bus { Usb, Platform };

// What a camera looks like to the system. Attributes are written as the kernel shows them
// (with a trailing newline); an empty optional leaves the attribute out.
struct CameraSpec {
    Bus bus = Bus::Usb;
    std::optional<std::string> idVendor = "5a17";
    std::optional<std::string> idProduct = "8888";
    std::optional<std::string> product = "USB PTZ Camera";  // the USB device's product string
    std::optional<std::string> bInterfaceNumber = "00";
    std::string busPort = "1-2";           // USB device's sysfs name; the bus number comes first
    std::string platformName = "vivid.0";  // Bus::Platform: the parent device's name
    std::optional<std::string> nodeName;   // the node's `name`; default: the product, cut to 31
    unsigned videoNode = 0;                // N of the capture node /dev/videoN
    std::optional<unsigned> metadataNode;  // N of uvcvideo's metadata node, if any
    std::vector<Control> controls = PtzControls();
    bool answersIoctls = true;  // false: a node file without a driver (ENOTTY)
};

// A pan-tilt-zoom camera of the known family, and a webcam that does not match.
CameraSpec PtzCamera(unsigned videoNode = 0, std::optional<unsigned> metadataNode = 1);
CameraSpec Webcam(unsigned videoNode, std::optional<unsigned> metadataNode = std::nullopt);

// One control write that reached a camera, in arrival order: a VIDIOC_S_CTRL, or one control
// of a VIDIOC_S_EXT_CTRLS (a refused batch records only the control that was refused).
struct Write {
    uint32_t control;
    int32_t value;   // as requested
    int32_t stored;  // what the control holds after it: clamped, or unchanged when refused
    int error;       // 0 when it was applied, else the errno returned
    std::chrono::steady_clock::time_point time;  // when the handler received it
    std::string devnode;
};

// The emulated system: a umockdev test bed and the cameras in it.
class SimulatedSystem {
public:
    // Creates an empty test bed. Aborts with a message when not run under umockdev-wrapper.
    SimulatedSystem();
    ~SimulatedSystem();
    SimulatedSystem(const SimulatedSystem&) = delete;
    SimulatedSystem& operator=(const SimulatedSystem&) = delete;

    // Plugs in a camera and returns its id (0, 1, 2, ... in order of adding).
    int AddCamera(CameraSpec spec);
    // Unplugs a camera: its sysfs devices are removed, deepest first, each after a "remove"
    // uevent; every open descriptor of its nodes answers ENODEV from then on.
    void Unplug(int camera);
    // The first half of an unplug, as the kernel goes through it: the device stops answering
    // (every ioctl on its nodes, on open and on new descriptors, fails with ENODEV) while its
    // sysfs devices are still there. Unplug completes it.
    void Disconnect(int camera);
    // The camera disconnects when the next VIDIOC_S_CTRL reaches it; that write fails with
    // ENODEV. For "unplugged while the session is open": the write of an operation that has
    // already found and bound the camera fails.
    void DisconnectOnNextWrite(int camera);
    // Plugs an unplugged (or only disconnected) camera in again, with the same spec and control
    // values; descriptors opened before keep answering ENODEV.
    void Replug(int camera);
    bool IsPlugged(int camera) const;

    // Controls. Each takes effect at once, also on open descriptors.
    std::optional<Control> GetControl(int camera, uint32_t control) const;
    // Adds or replaces a control; an absolute pan, tilt or zoom control puts its axis at its value.
    void SetControl(int camera, const Control& control);
    void RemoveControl(int camera, uint32_t control);
    // Stores `value` as given, unclamped: the firmware's word, not a write. Setting an absolute
    // pan, tilt or zoom control also puts its axis there.
    void SetValue(int camera, uint32_t control, int32_t value);
    // Every ioctl on that control (query, read, write) fails with `error`; 0 clears it.
    void FailControl(int camera, uint32_t control, int error);
    // VIDIOC_QUERYCAP on the camera's nodes fails with `error`; 0 clears it.
    void FailQueryCap(int camera, int error);
    // While on, every ioctl on the camera's nodes is first answered EINTR, as a signal arriving
    // during the call leaves it, and served when the same descriptor makes its next one.
    void InterruptIoctls(int camera, bool interrupt);

    // Where an axis of the camera stands now, and whether it is moving.
    double Position(int camera, Axis axis) const;
    bool IsMoving(int camera, Axis axis) const;

    // Every control write that reached the camera (applied or failed), in order.
    std::vector<Write> Writes(int camera) const;
    // Only the applied ones.
    std::vector<Write> AppliedWrites(int camera) const;
    void ClearWrites(int camera);
    // Number of ioctls of any kind that reached the camera.
    std::size_t IoctlCount(int camera) const;
    // Starts (or stops) keeping the request code of every ioctl that reaches the camera's
    // nodes; off at first, so that long runs do not grow a log nobody reads.
    void RecordIoctls(int camera, bool record);
    // The request codes kept so far, in order.
    std::vector<unsigned long> Ioctls(int camera) const;

    // Where things are, for tests that damage the tree by hand.
    std::string Root() const;                        // the test bed's root directory
    std::string SysDir() const;                      // <root>/sys
    std::string VideoSysPath(int camera) const;      // /sys/devices/.../video4linux/videoN
    std::string MetadataSysPath(int camera) const;   // empty when there is none
    std::string InterfaceSysPath(int camera) const;  // empty for a platform camera
    std::string DeviceSysPath(int camera) const;     // the USB or platform device
    std::string Devnode(int camera) const;           // /dev/videoN
    // The file behind a path (`/sys/...` or `/dev/...`) in the test bed.
    std::string HostPath(const std::string& path) const;
    // Writes an attribute (raw bytes) of a sysfs device; `devpath` starts with /sys.
    void SetAttribute(const std::string& devpath, const std::string& name,
                      const std::string& value);
    UMockdevTestbed* testbed() const { return testbed_; }

private:
    struct Node;
    struct Camera;

    void Plug(Camera& camera);
    void AttachNode(const std::string& devnode, int camera, bool metadata);
    Camera& At(int camera);
    const Camera& At(int camera) const;

    static int OnIoctl(UMockdevIoctlBase* handler, UMockdevIoctlClient* client, void* self);
    static void OnConnected(UMockdevIoctlBase* handler, UMockdevIoctlClient* client, void* self);
    static void OnVanished(UMockdevIoctlBase* handler, UMockdevIoctlClient* client, void* self);
    void HandleIoctl(UMockdevIoctlClient* client);
    // Format, frame rate and input requests, and the extended control requests, that control
    // panels and libv4l2 make when they open a camera; false when `request` is not one.
    bool HandleStreamIoctl(UMockdevIoctlClient* client, Camera& camera, bool metadata,
                           unsigned long request);
    bool HandleExtendedControlIoctl(UMockdevIoctlClient* client, Camera& camera, bool metadata,
                                    unsigned long request);

    UMockdevTestbed* testbed_ = nullptr;
    UMockdevIoctlBase* handler_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Camera>> cameras_;
    std::map<std::string, std::pair<int, bool>> nodes_;          // devnode -> camera, metadata
    std::map<UMockdevIoctlClient*, unsigned> clientGeneration_;  // open descriptor -> plug
    std::set<UMockdevIoctlClient*> interrupted_;  // its last ioctl was answered EINTR
};

}  // namespace simulated_camera
