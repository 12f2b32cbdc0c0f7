// The simulated USB camera: umockdev test bed plus a V4L2 ioctl handler.
#include "simulated_camera.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <umockdev.h>

namespace simulated_camera {

namespace {

// Reports a setup failure on stderr with a fixed prefix and aborts the process, so a test stops at
// once instead of running against a half-built test bed.
[[noreturn]] void Die(const std::string& message) {
    std::fprintf(stderr, "simulated_camera: %s\n", message.c_str());
    std::abort();
}

// Turns a GLib-style result and error pair into a fatal stop. When the call failed without setting
// an error object, the message ends in "failed".
void Check(gboolean ok, GError* error, const char* what) {
    if (!ok) {
        Die(std::string(what) + ": " + (error ? error->message : "failed"));
    }
}

// Zero-fills the whole field, then copies at most size - 1 bytes, so the result is always
// NUL-terminated and long text is cut short. For example, with size 32 and a 40-character text, 31
// bytes are copied and byte 31 stays 0. `size` must be at least 1.
void CopyString(uint8_t* target, std::size_t size, const std::string& text) {
    std::memset(target, 0, size);
    std::memcpy(target, text.data(), std::min(size - 1, text.size()));
}

// Strips any number of trailing newlines and nothing else. For example, "Cam\n\n" becomes "Cam",
// while trailing spaces stay.
std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// Reads the leading decimal digits of a bus-port string and stops at the first non-digit. "1-1"
// gives 1 and "3-2.1" gives 3. A string with no leading digit, or whose digits are all zero, gives
// bus 1, so a sysfs path never names bus 0.
unsigned BusNumber(const std::string& busPort) {
    unsigned bus = 0;
    for (char c : busPort) {
        if (c < '0' || c > '9')
            break;
        bus = bus * 10 + static_cast<unsigned>(c - '0');
    }
    return bus == 0 ? 1 : bus;
}

// Parses the interface number as hexadecimal, the way sysfs writes it: "00" gives 0 and "0a" gives
// 10. An absent value, one with no leading hex digit, or one of 256 or more gives 0. Characters
// after the digits are ignored, so "1x" gives 1.
unsigned InterfaceDirNumber(const std::optional<std::string>& number) {
    if (!number)
        return 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(number->c_str(), &end, 16);
    return (end && end != number->c_str() && value < 256) ? static_cast<unsigned>(value) : 0;
}

}  // namespace

// Sets only the node numbers; every other field keeps the default that CameraSpec gives it.
CameraSpec PtzCamera(unsigned videoNode, std::optional<unsigned> metadataNode) {
    CameraSpec spec;
    spec.videoNode = videoNode;
    spec.metadataNode = metadataNode;
    return spec;
}

// A USB camera on port "1-1" with fixed identity attributes, carrying WebcamControls in place of
// the default control set.
CameraSpec Webcam(unsigned videoNode, std::optional<unsigned> metadataNode) {
    CameraSpec spec;
    spec.idVendor = "046d";
    spec.idProduct = "0825";
    spec.product = "Webcam C270";
    spec.busPort = "1-1";
    spec.videoNode = videoNode;
    spec.metadataNode = metadataNode;
    spec.controls = WebcamControls();
    return spec;
}

// Per-camera state shared by the test thread and the umockdev ioctl handler. The SimulatedSystem
// methods take mutex_ before they change the flags, counters, controls or logs.
struct SimulatedSystem::Camera {
    CameraSpec spec;
    // Every attempted write through S_CTRL or S_EXT_CTRLS, refused ones included; `error` is 0
    // only for writes the camera took.
    std::vector<Write> writes;
    // Counts each ioctl that reached one of this camera's nodes, including ones later refused with
    // ENODEV or EINTR.
    std::size_t ioctls = 0;
    bool recordIoctls = false;
    // Request codes in arrival order, filled only while recordIoctls is set.
    std::vector<unsigned long> requests;
    // Maps a control id to an errno that every query, read, try and write of that control answers
    // instead of succeeding.
    std::map<uint32_t, int> failures;
    // When non-zero, VIDIOC_QUERYCAP fails with this errno.
    int queryCapError = 0;
    bool interruptIoctls = false;
    bool plugged = false;    // its sysfs devices exist
    bool connected = false;  // it answers ioctls
    // Armed by DisconnectOnNextWrite. It fires on the next VIDIOC_S_CTRL only; Replug clears it.
    bool disconnectOnWrite = false;
    // Raised by each Replug. A client that connected under an older generation gets ENODEV for
    // good, as a reopened real device would require.
    unsigned generation = 0;
    // The interface path stays empty for platform cameras, and the metadata path stays empty
    // without a metadata node. Unplug skips empty paths.
    std::string devicePath, interfacePath, videoPath, metadataPath;

    // AddCamera emplaces it before the camera enters cameras_, so every later use finds it set.
    std::optional<CameraMotion> motion;  // set once the controls are known

    // The control a request names; none on the metadata node, which has no controls.
    Control* Find(uint32_t id, bool onMetadataNode) {
        if (onMetadataNode)
            return nullptr;
        // Linear search that returns the first control carrying the id.
        for (Control& c : spec.controls) {
            if (c.id == id)
                return &c;
        }
        return nullptr;
    }
    // The errno that every ioctl on the control answers; 0 when it is not failed.
    int FailureOf(uint32_t id) const {
        auto f = failures.find(id);
        return f == failures.end() ? 0 : f->second;
    }
    // Whether the control's automatic switch is on. A switch written in the same request
    // (`batch`) counts with its last value there, as uvcvideo decides it.
    bool IsInactive(uint32_t id, const v4l2_ext_control* batch = nullptr,
                    uint32_t count = 0) const {
        // A control with no automatic switch is never inactive. If the switch is not among the
        // controls at all, the control also counts as active.
        const std::optional<uint32_t> automatic = AutomaticSwitchOf(id);
        if (!automatic)
            return false;
        // Walks the batch from its last item down, so the last write of the switch wins. For
        // example, with the batch [switch=1, x, switch=0], the check stops at index 2 with value
        // 0, and the control is active.
        for (uint32_t i = count; i-- > 0;) {
            if (batch[i].id == *automatic)
                return batch[i].value != 0;
        }
        // Without a switch write in the batch, the stored switch decides. A disabled switch counts
        // as off.
        for (const Control& c : spec.controls) {
            if (c.id == *automatic)
                return !c.disabled && c.value != 0;
        }
        return false;
    }
    // The errno with which the kernel refuses `value` for the control, 0 when it takes it.
    // Trying a value (`write` false) skips the inactive check, as uvcvideo does.
    int Refusal(const Control& control, int32_t value, bool write,
                const v4l2_ext_control* batch = nullptr, uint32_t count = 0) const {
        // Checks run in a fixed order: a disabled control gives EINVAL, then a forced failure
        // gives its errno, then an inactive control gives EACCES on writes only, then a menu value
        // out of range gives EINVAL. For example, a menu with minimum 0 and maximum 3 refuses 4.
        // Integer and boolean values are never refused here.
        if (control.disabled)
            return EINVAL;
        if (int failure = FailureOf(control.id))
            return failure;
        if (write && IsInactive(control.id, batch, count))
            return EACCES;
        if (control.type == ControlType::Menu &&
            (value < control.minimum || value > control.maximum)) {
            return EINVAL;
        }
        return 0;
    }
    uint32_t Flags(const Control& control) const {
        // Reports DISABLED and INACTIVE. Inactivity is judged against the stored switch only,
        // since a query carries no batch.
        return (control.disabled ? V4L2_CTRL_FLAG_DISABLED : 0) |
               (IsInactive(control.id) ? V4L2_CTRL_FLAG_INACTIVE : 0);
    }
    // Stores a write the camera took and returns what the control holds now.
    int32_t Apply(Control& control, int32_t value, std::chrono::steady_clock::time_point now) {
        // Advance must run before the value changes, so that the old speed counts up to `now`.
        // Place runs after the store, so an absolute control puts its axis at the new value at
        // once. Swapping the two would charge the new speed to time already past.
        motion->Advance(spec.controls, now);
        // Menu values are stored exactly as given, because Refusal has already checked their
        // range. Every other type goes through StoredValue before it is kept.
        control.value = control.type == ControlType::Menu ? value : StoredValue(control, value);
        motion->Place(spec.controls, control.id, control.value);
        return control.value;
    }
};

namespace {

uint32_t V4l2Type(ControlType type) {
    // Integer controls, and any value not listed in the switch, map to V4L2_CTRL_TYPE_INTEGER.
    switch (type) {
        case ControlType::Boolean:
            return V4L2_CTRL_TYPE_BOOLEAN;
        case ControlType::Menu:
            return V4L2_CTRL_TYPE_MENU;
        case ControlType::Integer:
            break;
    }
    return V4L2_CTRL_TYPE_INTEGER;
}

}  // namespace

SimulatedSystem::SimulatedSystem() {
    const char* preload = std::getenv("LD_PRELOAD");
    // The testbed only takes effect in a process that has umockdev's preload library loaded, so
    // the constructor refuses to go on without it.
    if (!preload || !std::strstr(preload, "libumockdev-preload")) {
        Die("not running under umockdev-wrapper");
    }
    testbed_ = umockdev_testbed_new();
    handler_ = umockdev_ioctl_base_new();
    // Passes `this` as the signal user data, so the handler's callbacks reach this object. The
    // destructor releases the handler together with the testbed.
    g_signal_connect(handler_, "handle-ioctl", G_CALLBACK(&SimulatedSystem::OnIoctl), this);
    g_signal_connect(handler_, "client-connected", G_CALLBACK(&SimulatedSystem::OnConnected), this);
    g_signal_connect(handler_, "client-vanished", G_CALLBACK(&SimulatedSystem::OnVanished), this);
}

SimulatedSystem::~SimulatedSystem() {
    GError* error = nullptr;
    // Detaches every node that was ever attached and ignores detach errors, so teardown always
    // continues to the releases.
    for (const auto& node : nodes_) {
        umockdev_testbed_detach_ioctl(testbed_, node.first.c_str(), &error);
        g_clear_error(&error);
    }
    g_object_unref(testbed_);
    g_object_unref(handler_);
}

// Builds the camera's sysfs paths, publishes it, creates its sysfs entries, and attaches its
// device nodes. Returns the camera's index in cameras_, which later calls use as its id. Cameras
// are never removed from cameras_, so an id stays valid.
int SimulatedSystem::AddCamera(CameraSpec spec) {
    auto camera = std::make_unique<Camera>();
    camera->spec = std::move(spec);
    const CameraSpec& s = camera->spec;
    const std::string video = "video" + std::to_string(s.videoNode);
    if (s.bus == Bus::Usb) {
        // For example, busPort "1-1" gives .../0000:00:14.0/usb1/1-1. With bInterfaceNumber "00",
        // the interface is .../1-1/1-1:1.0, and videoNode 2 puts the video node at
        // .../1-1:1.0/video4linux/video2.
        camera->devicePath = "/sys/devices/pci0000:00/0000:00:14.0/usb" +
                             std::to_string(BusNumber(s.busPort)) + "/" + s.busPort;
        camera->interfacePath = camera->devicePath + "/" + s.busPort + ":1." +
                                std::to_string(InterfaceDirNumber(s.bInterfaceNumber));
        camera->videoPath = camera->interfacePath + "/video4linux/" + video;
    } else {
        camera->devicePath = "/sys/devices/platform/" + s.platformName;
        camera->videoPath = camera->devicePath + "/video4linux/" + video;
    }
    if (s.metadataNode) {
        // Keeps the video path up to and including its last slash, so the metadata node becomes a
        // sibling. For example, metadataNode 3 gives .../video4linux/video3.
        camera->metadataPath = camera->videoPath.substr(0, camera->videoPath.rfind('/') + 1) +
                               "video" + std::to_string(*s.metadataNode);
    }
    camera->motion.emplace(camera->spec.controls, std::chrono::steady_clock::now());
    int id;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cameras_.push_back(std::move(camera));
        id = static_cast<int>(cameras_.size()) - 1;
    }
    Camera& added = *cameras_[id];
    Plug(added);
    // A camera whose spec says it does not answer ioctls still gets its sysfs entries, but no
    // ioctl handler on its /dev nodes.
    if (added.spec.answersIoctls) {
        AttachNode("/dev/" + video, id, false);
        if (added.spec.metadataNode) {
            AttachNode("/dev/video" + std::to_string(*added.spec.metadataNode), id, true);
        }
    }
    return id;
}

// Always maps the node to the given camera, so a node number reused by a later camera moves over
// to it. Attaches the shared handler only the first time a node is seen, because HandleIoctl looks
// the camera up in nodes_ on every call.
void SimulatedSystem::AttachNode(const std::string& devnode, int camera, bool metadata) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const bool attached = nodes_.count(devnode) != 0;
        nodes_[devnode] = {camera, metadata};  // a node number may pass to another camera
        if (attached)
            return;
    }
    GError* error = nullptr;
    Check(umockdev_testbed_attach_ioctl(testbed_, devnode.c_str(), handler_, &error), error,
          "attach_ioctl");
}

void SimulatedSystem::Plug(Camera& camera) {
    const CameraSpec& s = camera.spec;
    GError* error = nullptr;
    const auto add = [&](const std::string& path, const std::string& lines) {
        // Drops the leading "/sys" from the path, so "/sys/devices/..." is written as "P:
        // /devices/...", followed by the given property lines.
        const std::string description = "P: " + path.substr(4) + "\n" + lines;
        Check(umockdev_testbed_add_from_string(testbed_, description.c_str(), &error), error,
              "add_from_string");
    };
    const auto attribute = [&](const std::string& path, const char* name,
                               const std::optional<std::string>& value) {
        // An absent optional attribute is simply not created. Present values get a trailing
        // newline, like real sysfs files.
        if (value)
            SetAttribute(path, name, *value + "\n");
    };
    const std::string nodeName =
        s.nodeName ? *s.nodeName : Trimmed(s.product.value_or("Video Capture")).substr(0, 31);
    if (s.bus == Bus::Usb) {
        const unsigned bus = BusNumber(s.busPort);
        add(camera.devicePath, "E: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DEVNAME=bus/usb/" +
                                   std::to_string(bus) + "/" + s.busPort + "\n");
        attribute(camera.devicePath, "idVendor", s.idVendor);
        attribute(camera.devicePath, "idProduct", s.idProduct);
        attribute(camera.devicePath, "product", s.product);
        attribute(camera.devicePath, "busnum", std::to_string(bus));
        // Control panels read the device number with the bus number (a USB address, 2..127).
        attribute(camera.devicePath, "devnum", std::to_string(2 + camera.spec.videoNode % 126));
        attribute(camera.devicePath, "bDeviceClass", std::string("ef"));
        add(camera.interfacePath, "E: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\n");
        attribute(camera.interfacePath, "bInterfaceNumber", s.bInterfaceNumber);
        attribute(camera.interfacePath, "bInterfaceClass", std::string("0e"));
        attribute(camera.interfacePath, "bInterfaceSubClass", std::string("01"));
    } else {
        add(camera.devicePath, "E: SUBSYSTEM=platform\nE: DRIVER=" + s.platformName + "\n");
    }
    const auto addNode = [&](const std::string& path, unsigned number, const char* index) {
        const std::string video = "video" + std::to_string(number);
        add(path, "N: " + video + "=00\nE: SUBSYSTEM=video4linux\nE: DEVNAME=/dev/" + video +
                      "\nE: MAJOR=81\nE: MINOR=" + std::to_string(number) + "\n");
        attribute(path, "name", nodeName);
        // The video node is index 0 and the metadata node is index 1, so both nodes of one camera
        // share a name and differ only in index.
        attribute(path, "index", std::string(index));
        attribute(path, "dev", "81:" + std::to_string(number));
    };
    addNode(camera.videoPath, s.videoNode, "0");
    if (s.metadataNode) {
        addNode(camera.metadataPath, *s.metadataNode, "1");
    }
    // The flags are set only after every sysfs entry exists. Until then, HandleIoctl answers
    // ENODEV.
    std::lock_guard<std::mutex> lock(mutex_);
    camera.plugged = true;
    camera.connected = true;
}

// Does nothing when the camera is already unplugged. The flags are cleared under the lock before
// any entry is removed, so ioctls that arrive during removal get ENODEV. The camera's nodes stay
// attached and in nodes_.
void SimulatedSystem::Unplug(int id) {
    Camera& camera = At(id);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!camera.plugged)
            return;
        camera.plugged = false;
        camera.connected = false;
    }
    // Deepest first, each after its "remove" uevent.
    for (const std::string& path :
         {camera.metadataPath, camera.videoPath, camera.interfacePath, camera.devicePath}) {
        if (path.empty())
            continue;
        umockdev_testbed_uevent(testbed_, path.c_str(), "remove");
        umockdev_testbed_remove_device(testbed_, path.c_str());
    }
}

// Keeps the sysfs entries but makes every ioctl answer ENODEV until Replug.
void SimulatedSystem::Disconnect(int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    At(id).connected = false;
}

// Arms the flag only. HandleIoctl consumes it on the next VIDIOC_S_CTRL to this camera while it is
// connected; S_EXT_CTRLS does not trigger it.
void SimulatedSystem::DisconnectOnNextWrite(int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    At(id).disconnectOnWrite = true;
}

// Returns at once when the camera is plugged and connected. Otherwise it removes whatever sysfs
// entries remain and raises the generation, so clients opened before keep failing with ENODEV. It
// then disarms disconnect-on-write and plugs the camera back in.
void SimulatedSystem::Replug(int id) {
    Camera& camera = At(id);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (camera.plugged && camera.connected)
            return;
    }
    Unplug(id);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++camera.generation;
        camera.disconnectOnWrite = false;
    }
    Plug(camera);
}

bool SimulatedSystem::IsPlugged(int id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return At(id).plugged;
}

// Returns a copy of the control, so the caller never holds a reference into state that the handler
// thread changes.
std::optional<Control> SimulatedSystem::GetControl(int id, uint32_t control) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Control& c : At(id).spec.controls) {
        if (c.id == control)
            return c;
    }
    return std::nullopt;
}

void SimulatedSystem::SetControl(int id, const Control& control) {
    std::lock_guard<std::mutex> lock(mutex_);
    Camera& camera = At(id);
    // Moves the axes up to now under the old controls before replacing or adding the control, then
    // places the axis if the control is an absolute one.
    camera.motion->Advance(camera.spec.controls, std::chrono::steady_clock::now());
    auto& controls = camera.spec.controls;
    auto existing = std::find_if(controls.begin(), controls.end(),
                                 [&](const Control& c) { return c.id == control.id; });
    if (existing != controls.end()) {
        *existing = control;
    } else {
        controls.push_back(control);
    }
    camera.motion->Place(controls, control.id, control.value);
}

void SimulatedSystem::RemoveControl(int id, uint32_t control) {
    std::lock_guard<std::mutex> lock(mutex_);
    Camera& camera = At(id);
    // The axes are moved under the old controls before the removal, so motion made up to now is
    // kept.
    camera.motion->Advance(camera.spec.controls, std::chrono::steady_clock::now());
    auto& controls = camera.spec.controls;
    controls.erase(std::remove_if(controls.begin(), controls.end(),
                                  [&](const Control& c) { return c.id == control; }),
                   controls.end());
}

// Sets the value of every control with this id directly. It bypasses Refusal and StoredValue, and
// it records no write. Place ignores ids that are not absolute controls.
void SimulatedSystem::SetValue(int id, uint32_t control, int32_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    Camera& camera = At(id);
    camera.motion->Advance(camera.spec.controls, std::chrono::steady_clock::now());
    for (Control& c : camera.spec.controls) {
        if (c.id == control)
            c.value = value;
    }
    camera.motion->Place(camera.spec.controls, control, value);
}

void SimulatedSystem::FailControl(int id, uint32_t control, int error) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An error of 0 clears a forced failure; any other value replaces the one stored before.
    if (error == 0) {
        At(id).failures.erase(control);
    } else {
        At(id).failures[control] = error;
    }
}

void SimulatedSystem::FailQueryCap(int id, int error) {
    std::lock_guard<std::mutex> lock(mutex_);
    At(id).queryCapError = error;
}

void SimulatedSystem::InterruptIoctls(int id, bool interrupt) {
    std::lock_guard<std::mutex> lock(mutex_);
    At(id).interruptIoctls = interrupt;
}

double SimulatedSystem::Position(int id, Axis axis) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Camera& camera = At(id);
    return camera.motion->Position(camera.spec.controls, axis, std::chrono::steady_clock::now());
}

bool SimulatedSystem::IsMoving(int id, Axis axis) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Camera& camera = At(id);
    return camera.motion->IsMoving(camera.spec.controls, axis, std::chrono::steady_clock::now());
}

std::vector<Write> SimulatedSystem::Writes(int id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return At(id).writes;
}

// Works on the locked copy from Writes and keeps only the entries whose error is 0.
std::vector<Write> SimulatedSystem::AppliedWrites(int id) const {
    std::vector<Write> applied;
    for (const Write& write : Writes(id)) {
        if (write.error == 0)
            applied.push_back(write);
    }
    return applied;
}

void SimulatedSystem::ClearWrites(int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    At(id).writes.clear();
}

std::size_t SimulatedSystem::IoctlCount(int id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return At(id).ioctls;
}

void SimulatedSystem::RecordIoctls(int id, bool record) {
    std::lock_guard<std::mutex> lock(mutex_);
    At(id).recordIoctls = record;
}

std::vector<unsigned long> SimulatedSystem::Ioctls(int id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return At(id).requests;
}

std::string SimulatedSystem::Root() const {
    // The returned string belongs to the caller and is released with g_free once copied.
    gchar* root = umockdev_testbed_get_root_dir(testbed_);
    std::string result = root;
    g_free(root);
    return result;
}

std::string SimulatedSystem::SysDir() const {
    return Root() + "/sys";
}
std::string SimulatedSystem::VideoSysPath(int id) const {
    return At(id).videoPath;
}
std::string SimulatedSystem::MetadataSysPath(int id) const {
    return At(id).metadataPath;
}
std::string SimulatedSystem::InterfaceSysPath(int id) const {
    return At(id).interfacePath;
}
std::string SimulatedSystem::DeviceSysPath(int id) const {
    return At(id).devicePath;
}
std::string SimulatedSystem::Devnode(int id) const {
    return "/dev/video" + std::to_string(At(id).spec.videoNode);
}
// Maps a path seen inside the testbed, such as "/sys/...", onto the host directory that holds it.
std::string SimulatedSystem::HostPath(const std::string& path) const {
    return Root() + path;
}

void SimulatedSystem::SetAttribute(const std::string& devpath, const std::string& name,
                                   const std::string& value) {
    // Writes the bytes exactly, including the newline that callers append.
    umockdev_testbed_set_attribute_binary(
        testbed_, devpath.c_str(), name.c_str(),
        reinterpret_cast<guint8*>(const_cast<char*>(value.data())),
        static_cast<gint>(value.size()));
}

SimulatedSystem::Camera& SimulatedSystem::At(int id) {
    // Takes no lock itself; the callers that touch mutable fields hold mutex_. An id outside the
    // list ends the process.
    if (id < 0 || static_cast<std::size_t>(id) >= cameras_.size())
        Die("no such camera");
    return *cameras_[id];
}

const SimulatedSystem::Camera& SimulatedSystem::At(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= cameras_.size())
        Die("no such camera");
    return *cameras_[id];
}

// Returning TRUE tells umockdev the ioctl is handled here. HandleIoctl completes the client on
// every path, including ENOTTY for unknown requests.
int SimulatedSystem::OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self) {
    static_cast<SimulatedSystem*>(self)->HandleIoctl(client);
    return TRUE;
}

void SimulatedSystem::OnConnected(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self) {
    auto* system = static_cast<SimulatedSystem*>(self);
    std::lock_guard<std::mutex> lock(system->mutex_);
    auto node = system->nodes_.find(umockdev_ioctl_client_get_devnode(client));
    if (node != system->nodes_.end()) {
        // Records the camera's generation when the client connects, so a node opened before a
        // Replug is recognised as stale. Clients of unknown nodes get no entry here.
        system->clientGeneration_[client] = system->cameras_[node->second.first]->generation;
    }
}

void SimulatedSystem::OnVanished(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self) {
    auto* system = static_cast<SimulatedSystem*>(self);
    std::lock_guard<std::mutex> lock(system->mutex_);
    // Forgets the client's generation and interrupt state, so a later client at the same address
    // starts fresh.
    system->clientGeneration_.erase(client);
    system->interrupted_.erase(client);
}

namespace {

// The ioctl's argument as the client passed it; null, after answering EFAULT, when it cannot be
// read.
UMockdevIoctlData* ResolveArgument(UMockdevIoctlClient* client, std::size_t size) {
    // Reads `size` bytes at offset 0 of the client's argument pointer. On failure, the client is
    // already completed with EFAULT, and the caller must only return.
    GError* error = nullptr;
    UMockdevIoctlData* data =
        umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, size, &error);
    if (!data) {
        g_clear_error(&error);
        umockdev_ioctl_client_complete(client, -1, EFAULT);
    }
    return data;
}

// The one picture format the simulated camera offers: YUYV 640 x 480 at 30 frames a second.
constexpr uint32_t kWidth = 640, kHeight = 480, kFramesPerSecond = 30;

void FillPixFormat(v4l2_pix_format* pix) {
    // YUYV packs two bytes per pixel: bytesperline = 640 × 2 = 1280, and sizeimage = 1280 × 480 =
    // 614400.
    std::memset(pix, 0, sizeof *pix);
    pix->width = kWidth;
    pix->height = kHeight;
    pix->pixelformat = V4L2_PIX_FMT_YUYV;
    pix->field = V4L2_FIELD_NONE;
    pix->bytesperline = kWidth * 2;
    pix->sizeimage = kWidth * kHeight * 2;
    pix->colorspace = V4L2_COLORSPACE_SRGB;
}

}  // namespace

// Returns false for requests outside the list and for every request on the metadata node, so
// HandleIoctl goes on to the other handlers. Returns true once the client has been completed.
bool SimulatedSystem::HandleStreamIoctl(UMockdevIoctlClient* client, Camera&, bool metadata,
                                        unsigned long request) {
    static const unsigned long kRequests[] = {VIDIOC_ENUM_FMT,
                                              VIDIOC_G_FMT,
                                              VIDIOC_S_FMT,
                                              VIDIOC_TRY_FMT,
                                              VIDIOC_G_PARM,
                                              VIDIOC_S_PARM,
                                              VIDIOC_ENUMINPUT,
                                              VIDIOC_G_INPUT,
                                              VIDIOC_S_INPUT,
                                              VIDIOC_ENUM_FRAMESIZES,
                                              VIDIOC_ENUM_FRAMEINTERVALS};
    if (metadata ||
        std::find(std::begin(kRequests), std::end(kRequests), request) == std::end(kRequests)) {
        return false;
    }
    UMockdevIoctlData* data = ResolveArgument(client, _IOC_SIZE(request));
    if (!data) {
        return true;
    }
    // Reads the request's argument, lets `answer` fill it in, and writes it back on success.
    const auto with = [&](auto argument, auto answer) {
        // The argument is a copy. When `answer` refuses, nothing is written back and the result is
        // EINVAL.
        std::memcpy(&argument, data->data, sizeof argument);
        if (!answer(argument))
            return EINVAL;
        std::memcpy(data->data, &argument, sizeof argument);
        return 0;
    };
    const auto isCapture = [](uint32_t type) { return type == V4L2_BUF_TYPE_VIDEO_CAPTURE; };
    int error = 0;
    switch (request) {
        case VIDIOC_ENUM_FMT:
            error = with(v4l2_fmtdesc{}, [&](v4l2_fmtdesc& d) {
                // Only index 0 of the capture type exists, so index 1 answers EINVAL and ends the
                // client's enumeration.
                if (!isCapture(d.type) || d.index != 0)
                    return false;
                // Keeps the caller's index and type across the memset that clears the rest of the
                // descriptor.
                const uint32_t index = d.index, type = d.type;
                std::memset(&d, 0, sizeof d);
                d.index = index;
                d.type = type;
                CopyString(d.description, sizeof d.description, "YUYV 4:2:2");
                d.pixelformat = V4L2_PIX_FMT_YUYV;
                return true;
            });
            break;
        case VIDIOC_G_FMT:
        case VIDIOC_S_FMT:  // the driver answers every format request with the one it has
        case VIDIOC_TRY_FMT:
            error = with(v4l2_format{}, [&](v4l2_format& f) {
                if (!isCapture(f.type))
                    return false;
                FillPixFormat(&f.fmt.pix);
                return true;
            });
            break;
        case VIDIOC_G_PARM:
        case VIDIOC_S_PARM:
            error = with(v4l2_streamparm{}, [&](v4l2_streamparm& p) {
                // Whatever rate a client asks for, the answer is one frame every 1/30 s.
                if (!isCapture(p.type))
                    return false;
                std::memset(&p.parm, 0, sizeof p.parm);
                p.parm.capture.capability = V4L2_CAP_TIMEPERFRAME;
                p.parm.capture.timeperframe = {1, kFramesPerSecond};
                return true;
            });
            break;
        case VIDIOC_ENUMINPUT:
            error = with(v4l2_input{}, [&](v4l2_input& i) {
                if (i.index != 0)
                    return false;
                std::memset(&i, 0, sizeof i);
                CopyString(i.name, sizeof i.name, "Camera 1");
                i.type = V4L2_INPUT_TYPE_CAMERA;
                return true;
            });
            break;
        case VIDIOC_G_INPUT:
            // There is a single input: G_INPUT always reports 0, and S_INPUT accepts only 0.
            error = with(int{}, [](int& input) { return (input = 0), true; });
            break;
        case VIDIOC_S_INPUT:
            error = with(int{}, [](int& input) { return input == 0; });
            break;
        case VIDIOC_ENUM_FRAMESIZES:
            error = with(v4l2_frmsizeenum{}, [&](v4l2_frmsizeenum& f) {
                // One discrete size for YUYV at index 0; any other index or pixel format ends the
                // enumeration with EINVAL.
                if (f.index != 0 || f.pixel_format != V4L2_PIX_FMT_YUYV)
                    return false;
                f.type = V4L2_FRMSIZE_TYPE_DISCRETE;
                f.discrete = {kWidth, kHeight};
                return true;
            });
            break;
        case VIDIOC_ENUM_FRAMEINTERVALS:
            error = with(v4l2_frmivalenum{}, [&](v4l2_frmivalenum& f) {
                // An interval is offered only for the one format and size; any other combination
                // answers EINVAL.
                if (f.index != 0 || f.pixel_format != V4L2_PIX_FMT_YUYV || f.width != kWidth ||
                    f.height != kHeight) {
                    return false;
                }
                f.type = V4L2_FRMIVAL_TYPE_DISCRETE;
                f.discrete = {1, kFramesPerSecond};
                return true;
            });
            break;
    }
    // Completes with -1 and the errno when `answer` refused, else with 0.
    umockdev_ioctl_client_complete(client, error ? -1 : 0, error);
    g_object_unref(data);
    return true;
}

// Handles the extended control query and the batched read, write and try requests. Returns false
// for other requests, so the caller tries the classic ones.
bool SimulatedSystem::HandleExtendedControlIoctl(UMockdevIoctlClient* client, Camera& camera,
                                                 bool metadata, unsigned long request) {
    if (request != VIDIOC_QUERY_EXT_CTRL && request != VIDIOC_G_EXT_CTRLS &&
        request != VIDIOC_S_EXT_CTRLS && request != VIDIOC_TRY_EXT_CTRLS) {
        return false;
    }
    UMockdevIoctlData* data = ResolveArgument(client, _IOC_SIZE(request));
    if (!data) {
        return true;
    }
    GError* gerror = nullptr;
    int error = 0;
    if (request == VIDIOC_QUERY_EXT_CTRL) {
        v4l2_query_ext_ctrl query;
        std::memcpy(&query, data->data, sizeof query);
        const uint32_t next = V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND;
        Control* control = nullptr;
        // With NEXT_CTRL or NEXT_COMPOUND set, the answer is the smallest control id above the id
        // without those flags. For example, with controls 5, 9 and 12, a query for NEXT|9 finds
        // 12, while NEXT|12 finds none and answers EINVAL, ending the enumeration. On the metadata
        // node nothing is ever found.
        if (query.id & next) {
            const uint32_t after = query.id & ~next;
            for (Control& c : camera.spec.controls) {
                if (!metadata && c.id > after && (!control || c.id < control->id))
                    control = &c;
            }
        } else {
            control = camera.Find(query.id, metadata);
        }
        if (!control) {
            error = EINVAL;
        } else if ((error = camera.FailureOf(control->id)) == 0) {
            std::memset(&query, 0, sizeof query);
            query.id = control->id;
            query.type = V4l2Type(control->type);
            CopyString(reinterpret_cast<uint8_t*>(query.name), sizeof query.name,
                       "Control " + std::to_string(control->id));
            query.minimum = control->minimum;
            query.maximum = control->maximum;
            query.step = static_cast<uint64_t>(control->step);
            query.default_value = control->defaultValue;
            query.flags = camera.Flags(*control);
            // Each control holds a single 32-bit value.
            query.elem_size = sizeof(int32_t);
            query.elems = 1;
            std::memcpy(data->data, &query, sizeof query);
        }
        umockdev_ioctl_client_complete(client, error ? -1 : 0, error);
        g_object_unref(data);
        return true;
    }

    v4l2_ext_controls controls;
    std::memcpy(&controls, data->data, sizeof controls);
    UMockdevIoctlData* array = nullptr;
    // A batch of zero controls resolves no array, checks nothing, and succeeds with error_idx 0.
    if (controls.count > 0) {
        constexpr uint32_t kMaxControls = 1024;  // the kernel's limit for one request
        // Too many controls, or an array that cannot be read, ends the request before any control
        // is checked.
        if (controls.count > kMaxControls ||
            !(array = umockdev_ioctl_data_resolve(data, offsetof(v4l2_ext_controls, controls),
                                                  controls.count * sizeof(v4l2_ext_control),
                                                  &gerror))) {
            g_clear_error(&gerror);
            umockdev_ioctl_client_complete(client, -1, array ? EFAULT : EINVAL);
            g_object_unref(data);
            return true;
        }
    }
    auto* items = array ? reinterpret_cast<v4l2_ext_control*>(array->data) : nullptr;
    // All or nothing, as the kernel does: every control is checked before any is applied.
    uint32_t failed = controls.count;
    // Stops at the first refusal and remembers its index. For example, in a batch of three whose
    // second item is an unknown id, `failed` becomes 1, the error is EINVAL, and nothing is
    // applied.
    for (uint32_t i = 0; i < controls.count && !error; ++i) {
        const Control* control = camera.Find(items[i].id, metadata);
        if (!control) {
            error = EINVAL;
        } else if (request == VIDIOC_G_EXT_CTRLS) {
            error = control->disabled ? EINVAL : camera.FailureOf(control->id);
        } else {
            // Only S_EXT_CTRLS counts as a write, so TRY skips the inactive check. The whole batch
            // is passed, so a switch written in the same request decides.
            error = camera.Refusal(*control, items[i].value, request == VIDIOC_S_EXT_CTRLS, items,
                                   controls.count);
        }
        if (error)
            failed = i;
    }
    const auto now = std::chrono::steady_clock::now();
    const char* devnode = umockdev_ioctl_client_get_devnode(client);
    // A refused write batch logs only the refused item, with the control's current value, or 0 for
    // an unknown id. Items before it passed their checks but are not logged.
    if (request == VIDIOC_S_EXT_CTRLS && failed < controls.count) {
        const Control* refused = camera.Find(items[failed].id, metadata);
        camera.writes.push_back({items[failed].id, items[failed].value,
                                 refused ? refused->value : 0, error, now, devnode});
    }
    // Runs only when every item passed, which keeps the request all or nothing.
    for (uint32_t i = 0; i < controls.count && !error; ++i) {
        Control* control = camera.Find(items[i].id, metadata);
        if (request == VIDIOC_G_EXT_CTRLS) {
            // Reading with V4L2_CTRL_WHICH_DEF_VAL returns the defaults; any other `which` returns
            // the current values.
            items[i].value =
                controls.which == V4L2_CTRL_WHICH_DEF_VAL ? control->defaultValue : control->value;
        } else if (request == VIDIOC_TRY_EXT_CTRLS) {
            // TRY reports what the control would store but changes nothing. Menu values are
            // reported as sent.
            if (control->type != ControlType::Menu)
                items[i].value = StoredValue(*control, items[i].value);
        } else {
            const int32_t requested = items[i].value;
            // Items are applied in batch order, so a later item with the same id overrides an
            // earlier one. Each item is logged.
            items[i].value = camera.Apply(*control, requested, now);
            camera.writes.push_back({items[i].id, requested, items[i].value, 0, now, devnode});
        }
    }
    // error_idx is the count when nothing failed, else the index of the refused item. Only the
    // header before the `controls` pointer is copied back, so the client's pointer is left as it
    // was.
    controls.error_idx = failed;
    std::memcpy(data->data, &controls, offsetof(v4l2_ext_controls, controls));
    umockdev_ioctl_client_complete(client, error ? -1 : 0, error);
    if (array)
        g_object_unref(array);
    g_object_unref(data);
    return true;
}

// Checks run in a fixed order: an unknown node gives ENOTTY; then the ioctl is counted and
// recorded; then disconnect-on-write; then ENODEV for an unplugged, disconnected or stale client;
// then the EINTR interruption; then the stream handler, the extended control handler, and the
// classic requests.
void SimulatedSystem::HandleIoctl(UMockdevIoctlClient* client) {
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    const char* devnode = umockdev_ioctl_client_get_devnode(client);
    long result = 0;
    int error = 0;

    // The lock is held for the whole call, so test-thread changes never interleave with the
    // handling of one ioctl.
    std::lock_guard<std::mutex> lock(mutex_);
    auto node = nodes_.find(devnode ? devnode : "");
    if (node == nodes_.end()) {
        umockdev_ioctl_client_complete(client, -1, ENOTTY);
        return;
    }
    Camera& camera = *cameras_[node->second.first];
    const bool metadata = node->second.second;
    ++camera.ioctls;
    if (camera.recordIoctls)
        camera.requests.push_back(request);
    auto generation = clientGeneration_.find(client);
    // A client the connect signal did not record takes the camera's current generation at its
    // first ioctl.
    if (generation == clientGeneration_.end()) {
        generation = clientGeneration_.emplace(client, camera.generation).first;
    }
    // Disconnects the camera and logs the write with ENODEV. The check below then answers this
    // S_CTRL with ENODEV. If the argument cannot be read, the camera still disconnects but no
    // write is logged.
    if (request == VIDIOC_S_CTRL && camera.disconnectOnWrite && camera.connected) {
        camera.disconnectOnWrite = false;
        camera.connected = false;
        GError* ignored = nullptr;
        if (UMockdevIoctlData* data = umockdev_ioctl_data_resolve(
                umockdev_ioctl_client_get_arg(client), 0, sizeof(v4l2_control), &ignored)) {
            v4l2_control value;
            std::memcpy(&value, data->data, sizeof value);
            const Control* control = camera.Find(value.id, metadata);
            camera.writes.push_back({value.id, value.value, control ? control->value : 0, ENODEV,
                                     std::chrono::steady_clock::now(), devnode});
            g_object_unref(data);
        }
        g_clear_error(&ignored);
    }
    if (!camera.plugged || !camera.connected || generation->second != camera.generation) {
        umockdev_ioctl_client_complete(client, -1, ENODEV);
        return;
    }
    // While interruption is on, each client alternates. Its first call inserts it and gets EINTR,
    // the retry finds it present, goes on and erases it, and the call after that gets EINTR again.
    if (camera.interruptIoctls && interrupted_.insert(client).second) {
        umockdev_ioctl_client_complete(client, -1, EINTR);
        return;
    }
    interrupted_.erase(client);

    const std::size_t size = _IOC_SIZE(request);
    UMockdevIoctlData* data = nullptr;
    if (HandleStreamIoctl(client, camera, metadata, request) ||
        HandleExtendedControlIoctl(client, camera, metadata, request)) {
        return;
    }
    // Only these five requests read their argument. Any other request reaches the final branch and
    // answers ENOTTY without reading it.
    if (request == VIDIOC_QUERYCAP || request == VIDIOC_QUERYCTRL || request == VIDIOC_QUERYMENU ||
        request == VIDIOC_G_CTRL || request == VIDIOC_S_CTRL) {
        data = ResolveArgument(client, size);
        if (!data) {
            return;
        }
    }
    if (request == VIDIOC_QUERYCAP) {
        if (camera.queryCapError) {
            result = -1;
            error = camera.queryCapError;
        } else {
            v4l2_capability capability;
            std::memset(&capability, 0, sizeof capability);
            CopyString(capability.driver, sizeof capability.driver,
                       camera.spec.bus == Bus::Usb ? "uvcvideo" : "vivid");
            CopyString(capability.card, sizeof capability.card,
                       Trimmed(camera.spec.product.value_or("Video Capture")));
            // For example, busPort "1-1" gives "usb-0000:00:14.0-1-1", and a platform camera gives
            // "platform:" followed by its name.
            CopyString(capability.bus_info, sizeof capability.bus_info,
                       camera.spec.bus == Bus::Usb ? "usb-0000:00:14.0-" + camera.spec.busPort
                                                   : "platform:" + camera.spec.platformName);
            capability.version = 0x00060100;
            const uint32_t capture =
                V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING | V4L2_CAP_EXT_PIX_FORMAT;
            const uint32_t meta =
                V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING | V4L2_CAP_EXT_PIX_FORMAT;
            // `capabilities` covers both node kinds plus DEVICE_CAPS, while `device_caps` names
            // only this node's own set. The metadata node therefore reports metadata capture
            // alone.
            capability.capabilities = capture | meta | V4L2_CAP_DEVICE_CAPS;
            capability.device_caps = metadata ? meta : capture;
            std::memcpy(data->data, &capability, sizeof capability);
        }
    } else if (request == VIDIOC_QUERYCTRL) {
        v4l2_queryctrl query;
        std::memcpy(&query, data->data, sizeof query);
        Control* control = nullptr;
        // The metadata node has no controls, so every query there answers EINVAL.
        if (metadata) {
            control = nullptr;
        } else if (query.id & V4L2_CTRL_FLAG_NEXT_CTRL) {
            // Only NEXT_CTRL is stripped here. The smallest control id above the rest is chosen,
            // as in the extended query.
            const uint32_t after = query.id & ~V4L2_CTRL_FLAG_NEXT_CTRL;
            for (Control& c : camera.spec.controls) {
                if (c.id > after && (!control || c.id < control->id))
                    control = &c;
            }
        } else {
            control = camera.Find(query.id, metadata);
        }
        if (!control) {
            result = -1;
            error = EINVAL;
        } else if (int f = camera.FailureOf(control->id)) {
            result = -1;
            error = f;
        } else {
            std::memset(&query, 0, sizeof query);
            query.id = control->id;
            query.type = V4l2Type(control->type);
            CopyString(query.name, sizeof query.name, "Control " + std::to_string(control->id));
            query.minimum = control->minimum;
            query.maximum = control->maximum;
            query.step = control->step;
            query.default_value = control->defaultValue;
            query.flags = camera.Flags(*control);
            std::memcpy(data->data, &query, sizeof query);
        }
    } else if (request == VIDIOC_QUERYMENU) {
        v4l2_querymenu item;
        std::memcpy(&item, data->data, sizeof item);
        const Control* control = camera.Find(item.id, metadata);
        // An index below max(minimum, 0) or above maximum answers EINVAL. For example, a menu with
        // minimum 0 and maximum 2 refuses index 3.
        if (!control || control->disabled || control->type != ControlType::Menu ||
            item.index < static_cast<uint32_t>(std::max(control->minimum, 0)) ||
            static_cast<int64_t>(item.index) > control->maximum) {
            error = EINVAL;
        } else if ((error = camera.FailureOf(control->id)) == 0) {
            const uint32_t id = item.id, index = item.index;
            std::memset(&item, 0, sizeof item);
            item.id = id;
            item.index = index;
            // The item name comes from MenuItemName for the control id and index; the id and index
            // are kept across the memset.
            CopyString(item.name, sizeof item.name, MenuItemName(id, static_cast<int32_t>(index)));
            std::memcpy(data->data, &item, sizeof item);
        }
        result = error ? -1 : 0;
    } else if (request == VIDIOC_G_CTRL || request == VIDIOC_S_CTRL) {
        v4l2_control value;
        std::memcpy(&value, data->data, sizeof value);
        const int32_t requested = value.value;
        const auto now = std::chrono::steady_clock::now();
        // A write is logged for every S_CTRL, including unknown ids, which are logged with value
        // 0, and refusals. The logged value is the control's value after the attempt: the new one
        // when taken, the unchanged one when refused.
        Control* control = camera.Find(value.id, metadata);
        if (!control) {
            error = EINVAL;
        } else if (request == VIDIOC_G_CTRL) {
            // A read of a disabled control answers EINVAL; otherwise any forced failure answers
            // its errno.
            if (!(error = control->disabled ? EINVAL : camera.FailureOf(control->id)))
                value.value = control->value;
        } else if (!(error = camera.Refusal(*control, value.value, true))) {
            value.value = camera.Apply(*control, value.value, now);
        }
        if (error) {
            result = -1;
        } else {
            std::memcpy(data->data, &value, sizeof value);
        }
        if (request == VIDIOC_S_CTRL) {
            camera.writes.push_back(
                {value.id, requested, control ? control->value : 0, error, now, devnode});
        }
    } else {
        // Every request no handler knows answers ENOTTY.
        result = -1;
        error = ENOTTY;
    }
    // Each ioctl is completed exactly once. The resolved argument is released after completion.
    umockdev_ioctl_client_complete(client, result, error);
    if (data)
        g_object_unref(data);
}

}  // namespace simulated_camera
