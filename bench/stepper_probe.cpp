// Stepper probe: how the V4L2 back end steps an axis of a camera with absolute controls only (the
// simulated class-C camera): its write rate, the interval between writes, and what a stop costs.
//
// Under umockdev-wrapper, against the camera library (MoveLeftStart, MoveLeftStop), optionally
// with every write answered MS later, as a slow camera does:
//   stepper_probe [--rounds N] [--hold-ms MS] [--write-delay-ms MS]
// Also inside an X server, against the running panel, holding the Up key with xdotool:
//   stepper_probe --panel PROGRAM [--controls class-c|ptz] [--rounds N] [--hold-ms MS]
// Exits 1 when a move fails, no step reaches the camera, a step is skipped or repeated, or a
// write follows the stop.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "camera.h"
#include "process_cpu.h"
#include "simulated_camera.h"
#include "v4l2_stepper.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

// A control write as the stepper's thread made it: when its ioctl was entered and when it
// returned. The camera's own record holds when the emulation received it.
struct Sent {
    uint32_t control;
    int32_t value;
    Clock::time_point begin;
    Clock::time_point end;
};

std::mutex sentMutex;
std::atomic<int> writeDelayMs{0};  // a slow camera: each write's answer comes this much later
std::vector<Sent>& SentWrites() {
    static std::vector<Sent> sent;  // built on first use: ioctls may come before main
    return sent;
}

}  // namespace

// Interposed in the program itself (its symbols are exported), ahead of the device emulation.
extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
    using Ioctl = int (*)(int, unsigned long, ...);
    static const auto next = reinterpret_cast<Ioctl>(dlsym(RTLD_NEXT, "ioctl"));
    va_list list;
    va_start(list, request);
    void* argument = va_arg(list, void*);
    va_end(list);
    if (request != VIDIOC_S_CTRL)
        return next(fd, request, argument);
    const Clock::time_point begin = Clock::now();
    const int result = next(fd, request, argument);
    if (const int delay = writeDelayMs.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    const Clock::time_point end = Clock::now();
    const auto* control = static_cast<const v4l2_control*>(argument);
    std::lock_guard<std::mutex> lock(sentMutex);
    SentWrites().push_back({control->id, control->value, begin, end});
    return result;
}

namespace {

struct Options {
    int rounds = 10;
    int holdMs = 5000;
    std::string panel;  // empty: the library
    std::string controls = "class-c";
    int writeDelayMs = 0;
};

[[noreturn]] void Usage(const char* self) {
    std::printf(
        "usage: %s [--rounds N] [--hold-ms MS] [--write-delay-ms MS | --panel PROGRAM "
        "[--controls class-c|ptz]]\n",
        self);
    std::exit(2);
}

Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; i += 2) {
        const std::string flag = argv[i];
        if (i + 1 >= argc)
            Usage(argv[0]);
        const char* value = argv[i + 1];
        if (flag == "--rounds") {
            options.rounds = std::atoi(value);
        } else if (flag == "--hold-ms") {
            options.holdMs = std::atoi(value);
        } else if (flag == "--write-delay-ms") {
            options.writeDelayMs = std::atoi(value);
        } else if (flag == "--panel") {
            options.panel = value;
        } else if (flag == "--controls" &&
                   (std::strcmp(value, "class-c") == 0 || std::strcmp(value, "ptz") == 0)) {
            options.controls = value;
        } else {
            Usage(argv[0]);
        }
    }
    if (options.rounds < 1 || options.holdMs < 100)
        Usage(argv[0]);
    return options;
}

// Nearest-rank percentile of a sorted list.
double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty())
        return NAN;
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * sorted.size()));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return Percentile(values, 50);
}

std::string Spread(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (double value : values)
        sum += value;
    char line[200];
    std::snprintf(line, sizeof line,
                  "n=%zu median=%.2f p1=%.2f p99=%.2f min=%.2f max=%.2f mean=%.3f", values.size(),
                  Percentile(values, 50), Percentile(values, 1), Percentile(values, 99),
                  values.empty() ? NAN : values.front(), values.empty() ? NAN : values.back(),
                  sum / values.size());
    return line;
}

// The writes of one control, from the camera's record.
std::vector<simulated_camera::Write> WritesOf(const simulated_camera::SimulatedSystem& system,
                                              int camera, uint32_t control) {
    std::vector<simulated_camera::Write> writes = system.Writes(camera);
    writes.erase(std::remove_if(writes.begin(), writes.end(),
                                [&](const auto& write) { return write.control != control; }),
                 writes.end());
    return writes;
}

std::vector<Sent> SentOf(uint32_t control) {
    std::lock_guard<std::mutex> lock(sentMutex);
    std::vector<Sent> sent;
    for (const Sent& write : SentWrites()) {
        if (write.control == control)
            sent.push_back(write);
    }
    return sent;
}

void ClearSent() {
    std::lock_guard<std::mutex> lock(sentMutex);
    SentWrites().clear();
}

// What a bare thread sleeping on the same 50 ms grid sees beside the stepper: how late each
// wake-up comes on this machine, with no camera involved.
class Sleeper {
public:
    Sleeper() : thread_([this] { Run(); }) {}
    ~Sleeper() {
        stop_ = true;
        thread_.join();
    }
    std::vector<double> lateness() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lateness_;
    }

private:
    void Run() {
        const auto tick = std::chrono::milliseconds(camera::v4l2::kStepperTickMs);
        for (auto next = Clock::now() + tick; !stop_; next += tick) {
            std::this_thread::sleep_until(next);
            const double late = Ms(Clock::now() - next).count();
            std::lock_guard<std::mutex> lock(mutex_);
            lateness_.push_back(late);
        }
    }
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<double> lateness_;
    std::thread thread_;
};

// Rounds of the library: the pan starts at its maximum, is stepped left for the hold (plus a
// random part of a tick, so that stops fall anywhere in it) and stopped.
int RunLibrary(const Options& options) {
    simulated_camera::SimulatedSystem system;
    simulated_camera::CameraSpec spec = simulated_camera::PtzCamera();
    spec.controls = simulated_camera::ClassCControls();
    const int camera = system.AddCamera(spec);
    camera::UsePlatformForTesting(nullptr);
    const simulated_camera::Control pan = *system.GetControl(camera, V4L2_CID_PAN_ABSOLUTE);
    const double tickMs = camera::v4l2::kStepperTickMs;
    writeDelayMs = options.writeDelayMs;

    std::mt19937 random(1);
    std::uniform_int_distribution<int> phase(0, 49);
    std::vector<double> intervals, late, sleeperLate, roundTrips, rates, drifts, stopCalls,
        afterCall, afterReturn, firstWrites;
    bool failed = false;
    for (int round = 0; round < options.rounds; ++round) {
        system.SetValue(camera, V4L2_CID_PAN_ABSOLUTE, pan.maximum);
        system.ClearWrites(camera);
        ClearSent();
        Clock::time_point started, stopCalled, stopReturned;
        bool startOk = false, stopOk = false;
        {
            Sleeper sleeper;
            started = Clock::now();
            startOk = MoveLeftStart() == 1;
            std::this_thread::sleep_until(started + std::chrono::milliseconds(options.holdMs) +
                                          std::chrono::milliseconds(phase(random)));
            stopCalled = Clock::now();
            stopOk = MoveLeftStop() == 1;
            stopReturned = Clock::now();
            const auto lateness = sleeper.lateness();
            sleeperLate.insert(sleeperLate.end(), lateness.begin(), lateness.end());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // anything late shows

        const auto writes = WritesOf(system, camera, V4L2_CID_PAN_ABSOLUTE);
        const auto sent = SentOf(V4L2_CID_PAN_ABSOLUTE);
        if (!startOk || !stopOk || writes.size() < 2 || sent.size() != writes.size()) {
            std::printf("round=%d failed: start=%d stop=%d writes=%zu sent=%zu\n", round + 1,
                        startOk, stopOk, writes.size(), sent.size());
            failed = true;
            continue;
        }
        // Every write one increment on from the last: a skipped or repeated step shows here.
        int uneven = 0;
        for (std::size_t i = 1; i < writes.size(); ++i) {
            intervals.push_back(Ms(writes[i].time - writes[i - 1].time).count());
            uneven += writes[i].value - writes[i - 1].value != writes[1].value - writes[0].value;
        }
        // How late each write left against the stepper's own schedule, the same measure as the
        // sleeper's: a tick after the last, or at once when the last write ended after that. The
        // ticks count from the end of the first write, which the start makes itself.
        Clock::time_point due = sent[0].end;
        for (std::size_t i = 1; i < sent.size(); ++i) {
            due = std::max(due + std::chrono::milliseconds(camera::v4l2::kStepperTickMs),
                           sent[i - 1].end);
            late.push_back(Ms(sent[i].begin - due).count());
        }
        for (const Sent& write : sent)
            roundTrips.push_back(Ms(write.end - write.begin).count());
        const double span = Ms(writes.back().time - writes.front().time).count();
        const double rate = (writes.size() - 1) * 1000.0 / span;
        const double drift = span - (writes.size() - 1) * tickMs;
        const double call = Ms(stopReturned - stopCalled).count();
        const double lastAfterCall = Ms(writes.back().time - stopCalled).count();
        const double lastAfterReturn = Ms(writes.back().time - stopReturned).count();
        const double first = Ms(writes.front().time - started).count();
        rates.push_back(rate);
        drifts.push_back(drift);
        stopCalls.push_back(call);
        afterCall.push_back(lastAfterCall);
        afterReturn.push_back(lastAfterReturn);
        firstWrites.push_back(first);
        std::printf(
            "round=%d writes=%zu rate_hz=%.3f drift_ms=%.2f uneven_steps=%d first_write_ms=%.2f "
            "stop_call_ms=%.3f last_write_after_stop_call_ms=%.3f "
            "last_write_after_stop_return_ms=%.3f\n",
            round + 1, writes.size(), rate, drift, uneven, first, call, lastAfterCall,
            lastAfterReturn);
        if (lastAfterReturn > 0 || uneven > 0)
            failed = true;
    }
    if (rates.empty())
        return 1;
    std::printf("rate_hz: median=%.3f min=%.3f max=%.3f (goal 20 +- 1)\n", Median(rates),
                *std::min_element(rates.begin(), rates.end()),
                *std::max_element(rates.begin(), rates.end()));
    std::printf("drift_ms per round: median=%.2f max=%.2f\n", Median(drifts),
                *std::max_element(drifts.begin(), drifts.end()));
    std::printf("interval_ms at the camera: %s (goal p99 within 10 of 50)\n",
                Spread(intervals).c_str());
    std::printf("lateness_ms behind the schedule, stepper: %s\n", Spread(late).c_str());
    std::printf("lateness_ms behind the schedule, sleeper: %s\n", Spread(sleeperLate).c_str());
    std::printf("write round trip_ms: %s\n", Spread(roundTrips).c_str());
    std::printf("first write after start_ms: %s\n", Spread(firstWrites).c_str());
    std::printf("stop_call_ms: %s (goal < 50)\n", Spread(stopCalls).c_str());
    std::printf("last write after the stop's call_ms: %s\n", Spread(afterCall).c_str());
    std::printf("last write after the stop's return_ms: %s (goal <= 0)\n",
                Spread(afterReturn).c_str());
    return failed ? 1 : 0;
}

// CPU time of a process so far, all its threads (also ended ones), in clock ticks.
long long StatTicks(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t name = text.rfind(')');
    if (name == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(name + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 0; i <= 12 && fields >> field; ++i) {
        if (i == 11)
            utime = std::atoll(field.c_str());
        if (i == 12)
            stime = std::atoll(field.c_str());
    }
    return utime + stime;
}

std::string Output(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr)
            output += buffer;
        pclose(pipe);
    }
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

// Starts the panel with its output going to `log`: its trace lines count the moves it starts.
pid_t Launch(const std::string& program, const std::string& log) {
    const pid_t child = fork();
    if (child != 0)
        return child;
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (in >= 0)
        dup2(in, 0);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

void End(pid_t child) {
    kill(child, SIGTERM);
    for (int i = 0; i < 150; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// How many times a line of the file holds `text`.
int CountLines(const std::string& path, const std::string& text) {
    std::ifstream file(path);
    std::string line;
    int count = 0;
    while (std::getline(file, line))
        count += line.find(text) != std::string::npos;
    return count;
}

// Rounds of the panel: the tilt starts at its maximum, and the Up key (tilt toward its minimum)
// is held for the hold; class C's tilt takes 190 steps to cross its range, so a hold of up to
// 9.5 s steps all the time.
int RunPanel(const Options& options) {
    simulated_camera::SimulatedSystem system;
    simulated_camera::CameraSpec spec = simulated_camera::PtzCamera();
    spec.controls = options.controls == "ptz" ? simulated_camera::PtzControls()
                                              : simulated_camera::ClassCControls();
    const int camera = system.AddCamera(spec);
    const simulated_camera::Control tilt = *system.GetControl(camera, V4L2_CID_TILT_ABSOLUTE);
    char log[] = "/tmp/stepper_probe_panel.XXXXXX";
    const int logFd = mkstemp(log);
    if (logFd < 0)
        return 1;
    close(logFd);
    const pid_t panel = Launch(options.panel, log);
    if (panel < 0)
        return 1;
    std::string window;
    for (int tries = 0; tries < 200 && window.empty(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        window = Output(
            "xdotool search --onlyvisible --name '^Parolux USB Camera Controller$' 2>/dev/null"
            " | head -n 1");
    }
    int result = 0;
    if (window.empty()) {
        std::printf("the panel's window never appeared\n");
        result = 1;
    } else {
        // Keys go to the focused window; the pointer rests inside it.
        std::system(("xdotool mousemove --sync --window " + window + " 200 150").c_str());
        std::system(("xdotool windowfocus --sync " + window).c_str());
        std::this_thread::sleep_for(std::chrono::seconds(1));  // start-up's pauses and settling
    }
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    std::vector<double> percents, exactPercents, rates, starts, intervals;
    for (int round = 0; result == 0 && round < options.rounds; ++round) {
        system.SetValue(camera, V4L2_CID_TILT_ABSOLUTE, tilt.maximum);
        system.ClearWrites(camera);
        const int startsBefore = CountLines(log, "MoveUp Start");
        const long long ticksBefore = StatTicks(panel);
        const long long nsBefore = CpuNs(panel);
        const Clock::time_point pressed = Clock::now();
        std::system("xdotool keydown Up");
        std::this_thread::sleep_until(pressed + std::chrono::milliseconds(options.holdMs));
        const long long nsHeld = CpuNs(panel);  // before the stepping thread ends
        const Clock::time_point held = Clock::now();
        std::system("xdotool keyup Up");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const long long ticksAfter = StatTicks(panel);
        const Clock::time_point after = Clock::now();
        const int moveStarts = CountLines(log, "MoveUp Start") - startsBefore;

        const auto writes = system.Writes(camera);
        std::size_t late = 0;
        for (std::size_t i = 0; i < writes.size(); ++i) {
            late += writes[i].time > held + std::chrono::milliseconds(200);
            if (i > 0 && options.controls == "class-c")
                intervals.push_back(Ms(writes[i].time - writes[i - 1].time).count());
        }
        const double seconds = std::chrono::duration<double>(after - pressed).count();
        const double percent = 100.0 * (ticksAfter - ticksBefore) / ticksPerSecond / seconds;
        const double exact = 100.0 * (nsHeld - nsBefore) / 1e9 /
                             std::chrono::duration<double>(held - pressed).count();
        const double rate =
            writes.size() > 1
                ? (writes.size() - 1) /
                      std::chrono::duration<double>(writes.back().time - writes.front().time)
                          .count()
                : 0.0;
        std::printf(
            "round=%d controls=%s held_s=%.2f move_starts=%d writes=%zu rate_hz=%.2f "
            "writes_after_release=%zu cpu_ticks=%lld cpu_percent=%.2f sched_cpu_ms=%.1f "
            "sched_cpu_percent=%.2f\n",
            round + 1, options.controls.c_str(), Ms(held - pressed).count() / 1000, moveStarts,
            writes.size(), rate, late, ticksAfter - ticksBefore, percent, (nsHeld - nsBefore) / 1e6,
            exact);
        percents.push_back(percent);
        exactPercents.push_back(exact);
        rates.push_back(rate);
        starts.push_back(moveStarts);
        if (writes.empty() || late > 0)
            result = 1;
    }
    End(panel);
    unlink(log);
    if (!percents.empty()) {
        std::printf(
            "controls=%s cpu_percent of one core: median=%.2f max=%.2f (goal < 2); sched: "
            "median=%.2f max=%.2f; move starts median=%.0f; writes/s median=%.2f\n",
            options.controls.c_str(), Median(percents),
            *std::max_element(percents.begin(), percents.end()), Median(exactPercents),
            *std::max_element(exactPercents.begin(), exactPercents.end()), Median(starts),
            Median(rates));
    }
    if (!intervals.empty())
        std::printf("interval_ms at the camera: %s\n", Spread(intervals).c_str());
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Every move writes a trace line to standard error; keep the figures readable.
    if (!std::freopen("/dev/null", "w", stderr))
        return 1;
    return options.panel.empty() ? RunLibrary(options) : RunPanel(options);
}
