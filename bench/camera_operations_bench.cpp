// Cost of one slider write and of one movement's start and stop pair, with the system calls of
// each, on the scripted platform and on the V4L2 back end against the simulated USB camera.
//
// A slider write is a setter: its open of the camera plus one write. The scripted platform shows
// the camera layer's own overhead; the V4L2 cases run with 1, 8 and 64 video nodes and our
// camera's node last, so that the search passes them all, and report the system calls of one
// operation beside the two minimums it is held to (README.md). Run under umockdev-wrapper.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <libudev.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "camera.h"
#include "scripted_platform.h"
#include "simulated_camera.h"
#include "syscall_counter.h"

namespace {

bool failed = false;  // some case could not run its operation: the program fails

void Fail(benchmark::State& state, const char* why) {
    failed = true;
    state.SkipWithError(why);
}

const std::string kCameraPath = "usb#vid_5a17&pid_8888&mi_00#1-2#/dev/video";

// One operation under test: a slider write or a movement's start and stop.
using Operation = bool (*)(int iteration);

bool SliderWrite(int iteration) {
    return SetBrightness(iteration % 64) == 1;
}
bool StartStop(int) {
    return MoveLeftStart() == 1 && MoveLeftStop() == 1;
}

// The least that any search over libudev does for one slider write: one scan of the
// video4linux class, per node its device and its USB device and interface with the three
// attributes that make its path, and only for the first node whose path matches: one open, the
// capture query, the write and the close. Node numbers come from the names, and no friendly
// name is read. The panel's search (docs/design.md) reads more; this is the floor it is held to.
bool FloorWrite(int value) {
    struct Node {
        unsigned number;
        std::string path;
        std::string devnode;
    };
    std::vector<Node> nodes;
    udev* context = udev_new();
    udev_enumerate* enumeration = udev_enumerate_new(context);
    udev_enumerate_add_match_subsystem(enumeration, "video4linux");
    udev_enumerate_scan_devices(enumeration);
    udev_list_entry* entry;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration)) {
        udev_device* node = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
        if (!node)
            continue;
        const char* sysname = udev_device_get_sysname(node);
        udev_device* usb = udev_device_get_parent_with_subsystem_devtype(node, "usb", "usb_device");
        udev_device* interface =
            udev_device_get_parent_with_subsystem_devtype(node, "usb", "usb_interface");
        const char* vendor = usb ? udev_device_get_sysattr_value(usb, "idVendor") : nullptr;
        const char* product = usb ? udev_device_get_sysattr_value(usb, "idProduct") : nullptr;
        const char* number =
            interface ? udev_device_get_sysattr_value(interface, "bInterfaceNumber") : nullptr;
        if (sysname && vendor && product && number) {
            nodes.push_back({static_cast<unsigned>(std::atoi(sysname + 5)),
                             std::string("usb#vid_") + vendor + "&pid_" + product + "&mi_" +
                                 number + "#" + udev_device_get_sysname(usb) + "#/dev/" + sysname,
                             std::string("/dev/") + sysname});
        }
        udev_device_unref(node);
    }
    udev_enumerate_unref(enumeration);
    udev_unref(context);
    std::sort(nodes.begin(), nodes.end(),
              [](const Node& a, const Node& b) { return a.number < b.number; });
    for (const Node& node : nodes) {
        if (node.path.find("vid_5a17") == std::string::npos)
            continue;
        const int fd = ::open(node.devnode.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            continue;
        v4l2_capability capability{};
        v4l2_control control{V4L2_CID_BRIGHTNESS, value};
        const bool written = ::ioctl(fd, VIDIOC_QUERYCAP, &capability) == 0 &&
                             (capability.device_caps & V4L2_CAP_VIDEO_CAPTURE) &&
                             ::ioctl(fd, VIDIOC_S_CTRL, &control) == 0;
        ::close(fd);
        if (written)
            return true;
    }
    return false;
}

// The least that reading sysfs directly could do for one write (README.md, "The two
// minimums"): one listing of the video4linux class; per node the link that names its device
// and the vendor, product and interface number attributes (an open, a read and a close each);
// then one open of the camera's node, the capture query, the write and the close.
int64_t SysfsMinimum(int64_t nodes) {
    return 1 + nodes * (1 + 3 * 3) + 4;
}

void Report(benchmark::State& state, const bench::SyscallTally& tally, int operations) {
    int64_t floor = 0;
    {
        bench::SyscallCount count;
        if (!FloorWrite(1))
            Fail(state, "the floor's write failed");
        floor = count.tally().Total() * operations;
    }
    const int64_t sysfs = SysfsMinimum(state.range(0)) * operations;
    const auto total = static_cast<double>(tally.Total());
    auto& c = state.counters;
    c["dev_opens"] = static_cast<double>(tally.deviceOpens);
    c["ioctls"] = static_cast<double>(tally.ioctls);
    c["file_opens"] = static_cast<double>(tally.fileOpens);
    c["reads"] = static_cast<double>(tally.reads);
    c["closes"] = static_cast<double>(tally.closes);
    c["lookups"] = static_cast<double>(tally.lookups);
    c["syscalls"] = total;
    c["floor_udev"] = static_cast<double>(floor);
    c["x_floor_udev"] = total / static_cast<double>(floor);
    c["min_sysfs"] = static_cast<double>(sysfs);
    c["x_min_sysfs"] = total / static_cast<double>(sysfs);
}

// Runs `operation` once under the system call count, then in the timed loop.
void Measure(benchmark::State& state, Operation operation, int operations,
             scripted::ScriptedPlatform* scripted) {
    {
        bench::SyscallCount count;
        if (!operation(0)) {
            Fail(state, "the operation failed");
            return;
        }
        if (!scripted)
            Report(state, count.tally(), operations);
    }
    int iteration = 0;
    for (auto _ : state) {
        if (!operation(++iteration)) {
            Fail(state, "the operation failed");
            break;
        }
        // The scripted platform records every call; keep its records from growing.
        if (scripted && iteration % 1024 == 0)
            scripted->ClearRecords();
    }
    state.SetItemsProcessed(state.iterations());
}

void Scripted(benchmark::State& state, Operation operation, int operations) {
    std::vector<scripted::Device> devices;
    for (int64_t n = 0; n + 1 < state.range(0); ++n) {
        scripted::Device other;
        other.path = "usb#vid_046d&pid_0825&mi_00#1-" + std::to_string(n + 3) + "#/dev/video" +
                     std::to_string(n);
        other.name = "Webcam C270";
        devices.push_back(other);
    }
    devices.push_back(
        scripted::Camera(kCameraPath + std::to_string(state.range(0) - 1), "USB PTZ Camera"));
    scripted::ScriptedPlatform platform(devices);
    Measure(state, operation, operations, &platform);
}

// N video nodes: webcams with a capture and a metadata node each, one more webcam without
// metadata when N - 1 is odd, and our camera's capture node last.
void V4l2(benchmark::State& state, Operation operation, int operations) {
    camera::UsePlatformForTesting(nullptr);
    simulated_camera::SimulatedSystem system;
    const unsigned nodes = static_cast<unsigned>(state.range(0));
    unsigned next = 0, port = 3;
    while (next + 1 < nodes) {
        const bool metadata = next + 2 < nodes;
        auto webcam = simulated_camera::Webcam(
            next, metadata ? std::optional<unsigned>(next + 1) : std::nullopt);
        webcam.busPort = "1-" + std::to_string(port++);
        system.AddCamera(webcam);
        next += metadata ? 2 : 1;
    }
    const int camera = system.AddCamera(simulated_camera::PtzCamera(next, std::nullopt));
    Measure(state, operation, operations, nullptr);
    if (system.AppliedWrites(camera).empty())
        Fail(state, "no write reached the camera");
    camera::UsePlatformForTesting(nullptr);
}

void BM_SliderWrite_Scripted(benchmark::State& state) {
    Scripted(state, SliderWrite, 1);
}
void BM_StartStop_Scripted(benchmark::State& state) {
    Scripted(state, StartStop, 2);
}
void BM_SliderWrite_V4l2(benchmark::State& state) {
    V4l2(state, SliderWrite, 1);
}
void BM_StartStop_V4l2(benchmark::State& state) {
    V4l2(state, StartStop, 2);
}

BENCHMARK(BM_SliderWrite_Scripted)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_StartStop_Scripted)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_SliderWrite_V4l2)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartStop_V4l2)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Every operation writes a trace line to standard error; keep the figures readable.
    if (!std::freopen("/dev/null", "w", stderr))
        return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
