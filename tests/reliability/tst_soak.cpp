// Soak: 10,000 slider writes and 1,000 start and stop pairs through the V4L2 back end against
// the simulated camera. Every write arrives, in order; the open descriptors and the resident
// memory stay flat.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <linux/videodev2.h>

#include <gtest/gtest.h>

#include "open_descriptors.h"
#include "v4l2_test_support.h"

namespace {

// Growth of resident memory over the run that counts as flat. A leak of one small object per
// operation (10,000 x 200 bytes) or of one descriptor's bookkeeping exceeds it; allocator and
// library caches that settle after the first chunk do not.
constexpr long kRssToleranceKiB = 1536;

struct Usage {
    int descriptors;
    long rssKiB;
};

long ResidentKiB() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// One write of the run: what the operation sends, and how it reaches the camera.
struct Step {
    std::function<int()> operation;
    uint32_t control;
    int32_t value;
};

class Soak : public v4l2_test::V4l2Test {
protected:
    void SetUp() override {
        V4l2Test::SetUp();
        id = system.AddCamera(simulated_camera::PtzCamera(0, 1));
        // Trace lines go to standard error, one per operation: keep them out of the log.
        savedStderr = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        dup2(null, STDERR_FILENO);
        close(null);
    }
    void TearDown() override {
        dup2(savedStderr, STDERR_FILENO);
        close(savedStderr);
        V4l2Test::TearDown();
    }

    // Runs the steps chunk by chunk. After each chunk the camera must have received exactly
    // that chunk's writes in order, and the descriptors and resident memory are measured with
    // the session closed; the first chunk sets the baseline.
    void Run(int count, int chunk, const std::function<Step(int)>& stepAt) {
        Usage baseline{};
        long highestRss = 0;
        for (int start = 0; start < count; start += chunk) {
            const int end = std::min(count, start + chunk);
            system.ClearWrites(id);
            for (int i = start; i < end; ++i) {
                ASSERT_EQ(stepAt(i).operation(), 1) << "write " << i;
            }
            const std::vector<simulated_camera::Write> writes = system.Writes(id);
            ASSERT_EQ(writes.size(), static_cast<std::size_t>(end - start))
                << "writes " << start << " to " << end - 1 << " lost or doubled";
            for (int i = start; i < end; ++i) {
                const Step expected = stepAt(i);
                const simulated_camera::Write& arrived = writes[i - start];
                ASSERT_EQ(arrived.control, expected.control) << "write " << i << " out of order";
                ASSERT_EQ(arrived.value, expected.value) << "write " << i << " out of order";
                ASSERT_EQ(arrived.error, 0) << "write " << i;
            }
            CloseCamera();
            if (start == 0) {
                baseline = {test_support::SettledDescriptors(), ResidentKiB()};
                continue;
            }
            EXPECT_EQ(test_support::SettledDescriptors(baseline.descriptors), baseline.descriptors)
                << "after " << end << " writes";
            highestRss = std::max(highestRss, ResidentKiB());
        }
#ifndef __SANITIZE_ADDRESS__
        // Under AddressSanitizer freed memory sits in quarantine and resident memory grows by
        // design; LeakSanitizer checks for leaks there instead.
        EXPECT_LE(highestRss - baseline.rssKiB, kRssToleranceKiB)
            << "resident memory grew from " << baseline.rssKiB << " KiB to " << highestRss
            << " KiB";
#endif
        std::printf("resident memory: %ld KiB after the first chunk, at most %ld KiB later\n",
                    baseline.rssKiB, highestRss);
    }

    int id = -1;
    int savedStderr = -1;
};

// The seven sliders in turn, each write with its own value, so that a lost or swapped write
// shows.
TEST_F(Soak, TenThousandSliderWritesArriveInOrder) {
    const std::vector<std::pair<int (*)(int32_t), uint32_t>> sliders = {
        {SetBrightness, V4L2_CID_BRIGHTNESS},
        {SetContrast, V4L2_CID_CONTRAST},
        {SetHue, V4L2_CID_HUE},
        {SetSaturation, V4L2_CID_SATURATION},
        {SetSharpness, V4L2_CID_SHARPNESS},
        {SetGamma, V4L2_CID_GAMMA},
        {SetZoom, V4L2_CID_ZOOM_ABSOLUTE}};
    Run(10000, 1000, [&](int i) {
        const auto& slider = sliders[i % sliders.size()];
        return Step{[&slider, i] { return slider.first(i); }, slider.second, i};
    });
}

// Start and stop of each of the six directions in turn.
TEST_F(Soak, ThousandStartAndStopPairsArriveInOrder) {
    struct Direction {
        int (*start)();
        int (*stop)();
        uint32_t control;
        int32_t value;
    };
    const std::vector<Direction> directions = {
        {MoveLeftStart, MoveLeftStop, V4L2_CID_PAN_SPEED, -1},
        {MoveRightStart, MoveRightStop, V4L2_CID_PAN_SPEED, 1},
        {MoveUpStart, MoveUpStop, V4L2_CID_TILT_SPEED, -1},
        {MoveDownStart, MoveDownStop, V4L2_CID_TILT_SPEED, 1},
        {ZoomInStart, ZoomStop, V4L2_CID_ZOOM_CONTINUOUS, 1},
        {ZoomOutStart, ZoomStop, V4L2_CID_ZOOM_CONTINUOUS, -1}};
    Run(2000, 200, [&](int i) {
        const Direction& d = directions[(i / 2) % directions.size()];
        return i % 2 == 0 ? Step{d.start, d.control, d.value} : Step{d.stop, d.control, 0};
    });
}

}  // namespace
