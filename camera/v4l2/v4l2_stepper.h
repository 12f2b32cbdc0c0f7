// Moves one axis of a camera whose speed control cannot carry a move: a thread of its own steps
// the axis's absolute control toward one end of its range while the move is held.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "v4l2_controls.h"
#include "v4l2_node.h"

namespace camera::v4l2 {

// How often the stepper writes the next target.
constexpr int kStepperTickMs = 50;
// Steps across the full range: 200 ticks of 50 ms sweep it in about 10 s.
constexpr int kStepsPerSweep = 200;

// The distance of one step: the smallest multiple of the control's step that is at least a
// 200th of the range (at least one step; a step of 0 or less counts as 1).
int32_t StepIncrement(const ControlRange& range);

class AxisStepper {
public:
    AxisStepper() = default;
    // Ends and joins the stepping thread.
    ~AxisStepper();
    AxisStepper(const AxisStepper&) = delete;
    AxisStepper& operator=(const AxisStepper&) = delete;

    // Steps `control` of the camera at `devnode` toward its maximum (direction > 0) or its
    // minimum (direction < 0), on a descriptor of its own: the first step at once, then one a
    // tick. On a stepper that is already stepping that control of that node, only turns it.
    // False when the node cannot be opened, the control's range or value cannot be read, or the
    // first step is refused.
    bool Start(const std::string& devnode, uint32_t control, int direction);
    // Ends the stepping; returns once the thread has ended, so nothing is written after it.
    void Stop();
    // True while the thread steps; false once it has stopped by itself (range end, failed write).
    bool Stepping() const;

private:
    struct Plan {
        NodeDescriptor node;  // the stepper's own
        uint32_t control;
        int32_t target;  // kept here, never read back from the camera
        int32_t minimum;
        int32_t maximum;
        int32_t increment;
    };
    void Run(Plan plan);
    // The target one increment from the last toward `direction`, clamped into the range.
    static int32_t NextTarget(const Plan& plan, int direction);
    static int32_t EndOf(const Plan& plan, int direction);
    void StopLocked(std::unique_lock<std::mutex>& operations);

    std::mutex operations_;  // one Start or Stop at a time
    mutable std::mutex state_;
    std::condition_variable wake_;
    std::thread thread_;
    bool stepping_ = false;
    bool stopRequested_ = false;
    int direction_ = 0;
    std::string devnode_;
    uint32_t control_ = 0;
};

}  // namespace camera::v4l2
