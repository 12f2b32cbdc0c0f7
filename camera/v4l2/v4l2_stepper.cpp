// The stepper of one axis (docs/design.md, "Linux: moving real cameras").
#include "v4l2_stepper.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace camera::v4l2 {

int32_t StepIncrement(const ControlRange& range) {
    const int64_t step = range.step > 0 ? range.step : 1;
    const int64_t span = static_cast<int64_t>(range.maximum) - range.minimum;
    const int64_t wanted = (span + kStepsPerSweep - 1) / kStepsPerSweep;
    const int64_t steps = std::max<int64_t>(1, (wanted + step - 1) / step);
    return static_cast<int32_t>(std::min<int64_t>(steps * step, INT32_MAX));
}

AxisStepper::~AxisStepper() {
    Stop();
}

bool AxisStepper::Start(const std::string& devnode, uint32_t control, int direction) {
    std::unique_lock<std::mutex> operations(operations_);
    {
        std::lock_guard<std::mutex> state(state_);
        if (stepping_ && devnode_ == devnode && control_ == control) {
            direction_ = direction;
            return true;
        }
    }
    StopLocked(operations);

    NodeDescriptor node = NodeDescriptor::Open(devnode);
    if (!node) {
        return false;
    }
    const std::optional<ControlRange> range = QueryControl(node.get(), control);
    const std::optional<int32_t> current =
        range && range->maximum > range->minimum ? ReadControl(node.get(), control) : std::nullopt;
    if (!current) {
        return false;
    }
    // Some firmware reports a position outside its own range; stepping starts from inside it.
    Plan plan{std::move(node), control,        std::clamp(*current, range->minimum, range->maximum),
              range->minimum,  range->maximum, StepIncrement(*range)};
    // The first step is written here, so that even a short tap moves the camera and a camera
    // that refuses the write fails the start.
    const int32_t first = NextTarget(plan, direction);
    if (!WriteControl(plan.node.get(), control, first)) {
        return false;
    }
    plan.target = first;
    if (first == EndOf(plan, direction)) {
        return true;
    }
    {
        std::lock_guard<std::mutex> state(state_);
        stepping_ = true;
        stopRequested_ = false;
        direction_ = direction;
        devnode_ = devnode;
        control_ = control;
    }
    thread_ = std::thread(&AxisStepper::Run, this, std::move(plan));
    return true;
}

void AxisStepper::Stop() {
    std::unique_lock<std::mutex> operations(operations_);
    StopLocked(operations);
}

bool AxisStepper::Stepping() const {
    std::lock_guard<std::mutex> state(state_);
    return stepping_;
}

void AxisStepper::StopLocked(std::unique_lock<std::mutex>&) {
    {
        std::lock_guard<std::mutex> state(state_);
        stopRequested_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
    std::lock_guard<std::mutex> state(state_);
    stepping_ = false;
    stopRequested_ = false;
}

void AxisStepper::Run(Plan plan) {
    using Clock = std::chrono::steady_clock;
    auto lastStep = Clock::now();  // the first step was written by Start
    std::unique_lock<std::mutex> state(state_);
    for (;;) {
        // A tick after the last step left: a late wake-up or a slow write delays the steps after
        // it and never brings two closer than a tick (cameras sent steps faster than they carry
        // them out freeze or lag).
        wake_.wait_until(state, lastStep + std::chrono::milliseconds(kStepperTickMs),
                         [this] { return stopRequested_; });
        if (stopRequested_) {
            break;
        }
        lastStep = Clock::now();
        const int direction = direction_;
        const int32_t target = NextTarget(plan, direction);
        state.unlock();
        const bool written = WriteControl(plan.node.get(), plan.control, target);
        state.lock();
        if (!written) {
            break;  // unplugged or refused: the next start begins afresh
        }
        plan.target = target;
        // Ends at the range end, unless a start has turned it meanwhile.
        if (direction_ == direction && target == EndOf(plan, direction)) {
            break;
        }
    }
    plan.node.Close();  // closed before the stepper says it has stopped
    stepping_ = false;
}

int32_t AxisStepper::NextTarget(const Plan& plan, int direction) {
    const int64_t next = static_cast<int64_t>(plan.target) +
                         (direction > 0 ? plan.increment : -int64_t{plan.increment});
    return static_cast<int32_t>(std::clamp<int64_t>(next, plan.minimum, plan.maximum));
}

int32_t AxisStepper::EndOf(const Plan& plan, int direction) {
    return direction > 0 ? plan.maximum : plan.minimum;
}

}  // namespace camera::v4l2
