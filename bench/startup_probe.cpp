// Start-up probe: runs a program against the simulated USB camera and prints the time until its
// window is mapped, its CPU, peak memory and writes to the camera, and on request its idle CPU.
//
// The X event watch starts before the program. Run under umockdev-wrapper inside an X server:
//   startup_probe [--preload LIB] [--settle MS] [--idle SECONDS] [--log FILE] -- PROGRAM [ARGS]
#include <X11/Xlib.h>
#include <dirent.h>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "process_cpu.h"
#include "simulated_camera.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::string preload;  // put before the emulation in the child's LD_PRELOAD
    std::string log = "/dev/null";
    int settleMs = 500;   // how long the program runs after its window is mapped
    int idleSeconds = 0;  // 0: no idle measurement
    char** command = nullptr;
};

[[noreturn]] void Usage(const char* self) {
    std::fprintf(stderr,
                 "usage: %s [--preload LIB] [--settle MS] [--idle SECONDS] [--log FILE] -- "
                 "PROGRAM [ARGS]\n",
                 self);
    std::exit(2);
}

Options Parse(int argc, char** argv) {
    Options options;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc)
            Usage(argv[0]);
        const char* value = argv[++i];
        if (flag == "--preload") {
            options.preload = value;
        } else if (flag == "--settle") {
            options.settleMs = std::atoi(value);
        } else if (flag == "--idle") {
            options.idleSeconds = std::atoi(value);
        } else if (flag == "--log") {
            options.log = value;
        } else {
            Usage(argv[0]);
        }
    }
    if (i + 1 >= argc)
        Usage(argv[0]);
    options.command = argv + i + 1;
    return options;
}

// VmHWM of a running process, in KiB: its peak resident set so far.
long PeakRssKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

pid_t Launch(const Options& options) {
    const pid_t child = fork();
    if (child != 0)
        return child;
    if (!options.preload.empty()) {
        const char* current = std::getenv("LD_PRELOAD");
        const std::string preload =
            options.preload + (current && *current ? std::string(":") + current : "");
        setenv("LD_PRELOAD", preload.c_str(), 1);
    }
    const int out = open(options.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    if (in >= 0)
        dup2(in, 0);
    execvp(options.command[0], options.command);
    _exit(127);
}

// Waits for the first top-level window that is not override-redirect to be mapped; false when
// the program ended first or nothing appeared within 60 s.
bool WaitForMap(Display* display, pid_t child) {
    const int fd = ConnectionNumber(display);
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect)
                return true;
        }
        if (waitpid(child, nullptr, WNOHANG) == child)
            return false;
        fd_set read;
        FD_ZERO(&read);
        FD_SET(fd, &read);
        timeval timeout{0, 20000};
        select(fd + 1, &read, nullptr, nullptr, &timeout);
    }
    return false;
}

void Stop(pid_t child) {
    kill(child, SIGTERM);
    for (int i = 0; i < 150; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// Requests that change the camera's state other than a control: format, rate, input, buffers.
bool IsOtherSet(unsigned long request) {
    switch (request) {
        case VIDIOC_S_FMT:
        case VIDIOC_S_PARM:
        case VIDIOC_S_INPUT:
        case VIDIOC_S_STD:
        case VIDIOC_S_SELECTION:
        case VIDIOC_S_CROP:
        case VIDIOC_S_PRIORITY:
        case VIDIOC_REQBUFS:
        case VIDIOC_STREAMON:
            return true;
        default:
            return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    simulated_camera::SimulatedSystem system;
    const int camera = system.AddCamera(simulated_camera::PtzCamera());
    system.RecordIoctls(camera, true);

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_probe: no X display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto started = Clock::now();
    const pid_t child = Launch(options);
    if (child < 0) {
        std::perror("fork");
        return 1;
    }
    if (!WaitForMap(display, child)) {
        std::fprintf(stderr, "startup_probe: %s mapped no window\n", options.command[0]);
        Stop(child);
        return 1;
    }
    const double startMs =
        std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(options.settleMs));
    const long rss = PeakRssKib(child);
    const double startCpuMs = CpuNs(child) / 1e6;  // all threads, until the end of the settling
    double idleCpuMs = -1;
    std::size_t idleIoctls = 0;
    if (options.idleSeconds > 0) {
        const long long before = CpuNs(child);
        const std::size_t ioctlsBefore = system.IoctlCount(camera);
        std::this_thread::sleep_for(std::chrono::seconds(options.idleSeconds));
        idleCpuMs = (CpuNs(child) - before) / 1e6;
        idleIoctls = system.IoctlCount(camera) - ioctlsBefore;
    }
    const std::vector<unsigned long> requests = system.Ioctls(camera);
    const std::vector<simulated_camera::Write> writes = system.Writes(camera);
    Stop(child);
    XCloseDisplay(display);

    const auto otherSets = std::count_if(requests.begin(), requests.end(), IsOtherSet);
    std::printf(
        "start_ms=%.1f start_cpu_ms=%.1f peak_rss_kib=%ld control_writes=%zu "
        "other_sets=%ld ioctls=%zu",
        startMs, startCpuMs, rss, writes.size(), static_cast<long>(otherSets), requests.size());
    if (options.idleSeconds > 0) {
        std::printf(" idle_s=%d idle_cpu_ms=%.2f idle_ioctls=%zu", options.idleSeconds, idleCpuMs,
                    idleIoctls);
    }
    std::printf("\n");
    // What was written, for the record: on standard error.
    for (const simulated_camera::Write& write : writes) {
        const auto before = simulated_camera::PtzControls();
        const auto control = std::find_if(before.begin(), before.end(),
                                          [&](const auto& c) { return c.id == write.control; });
        std::fprintf(stderr, "write 0x%08x := %d (was %d)\n", write.control, write.value,
                     control == before.end() ? 0 : control->value);
    }
    return 0;
}
