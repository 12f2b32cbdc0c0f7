// Cost of the camera operations a user triggers most: one slider write (a setter: its open of
// the camera plus one write) and one start and stop pair of a movement. On the scripted platform
// (the camera layer's own overhead) and on the V4L2 back end against the simulated USB camera,
// with 1, 8 and 64 video nodes and our camera's node last, so that the search passes them all.
// Run under umockdev-wrapper. Next to the time, each case reports the system calls of one
// operation and the least that the search rules allow (see README.md).
#include <benchmark/benchmark.h>
#include <linux/videodev2.h>

#include <cstdio>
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

// System calls of one operation, besides the enumeration. A write opens the camera's node for
// the capture check, then for the bind: the least is one open, the capture query, the write and
// one close; a start and stop pair is two such operations.
struct Minimum {
    int64_t deviceOpens, ioctls, closes;
};

// The least a search can read to name the N nodes and pick the camera (README.md, "The
// minimum"): one listing of the video4linux class; per node the link that names its device, the
// vendor, product and interface number attributes, each an open, a read and a close.
int64_t MinimumEnumerationCalls(int64_t nodes) {
    return 1 + nodes * (1 + 3 * 3);
}

void Report(benchmark::State& state, const bench::SyscallTally& tally, int operations) {
    const Minimum minimum{1, 2, 1};
    const int64_t least = operations * (MinimumEnumerationCalls(state.range(0)) +
                                        minimum.deviceOpens + minimum.ioctls + minimum.closes);
    auto& c = state.counters;
    c["dev_opens"] = static_cast<double>(tally.deviceOpens);
    c["ioctls"] = static_cast<double>(tally.ioctls);
    c["file_opens"] = static_cast<double>(tally.fileOpens);
    c["reads"] = static_cast<double>(tally.reads);
    c["closes"] = static_cast<double>(tally.closes);
    c["lookups"] = static_cast<double>(tally.lookups);
    c["syscalls"] = static_cast<double>(tally.Total());
    c["min_syscalls"] = static_cast<double>(least);
    c["x_min"] = static_cast<double>(tally.Total()) / static_cast<double>(least);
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
