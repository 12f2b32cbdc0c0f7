// The mechanics of a simulated pan-tilt-zoom camera: where each axis stands, driven by what
// its speed and absolute controls hold.
//
// Travel of an axis: the range of its absolute control when that range is not empty, else a
// fixed travel (pan ±612000, tilt ±324000, zoom 0..1000). While the axis's speed control holds
// s != 0 the axis moves at s * travel / 20 per second (toward the maximum for s > 0) and stops
// at the end of its travel. The position is worked out from steady-clock time when asked.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "camera_controls.h"

namespace simulated_camera {

enum class Axis { Pan, Tilt, Zoom };

class CameraMotion {
public:
    using Clock = std::chrono::steady_clock;

    // Each axis starts at its absolute control's value (clamped into the travel), or in the
    // middle of the travel.
    CameraMotion(const std::vector<Control>& controls, Clock::time_point now);

    // Moves every axis up to `now` at the speeds `controls` held since the last call. Call it
    // before the controls change, so that the old speeds count until then.
    void Advance(const std::vector<Control>& controls, Clock::time_point now);
    // The absolute control `control` now holds `value`: its axis stands there at once. Nothing
    // happens for other controls, nor for an absolute control with an empty range.
    void Place(const std::vector<Control>& controls, uint32_t control, int32_t value);

    double Position(const std::vector<Control>& controls, Axis axis, Clock::time_point now) const;
    // True while the speed is not zero and the axis has not reached the end it moves toward.
    bool IsMoving(const std::vector<Control>& controls, Axis axis, Clock::time_point now) const;

private:
    struct Travel {
        double minimum;
        double maximum;
    };
    static Travel TravelOf(const std::vector<Control>& controls, Axis axis);
    static int32_t SpeedOf(const std::vector<Control>& controls, Axis axis);

    std::array<double, 3> positions_{};
    Clock::time_point since_;
};

}  // namespace simulated_camera
