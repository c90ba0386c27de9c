/*
 * Turns the screen's refresh rate into a whole target frame rate when the component wakes, and
 * logs both.
 */
#include "game/flow/FramerateController.h"

#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>

#include "engine/core/Clock.h"
#include "engine/input/Screen.h"

namespace ProjectGrimhalde {

int FramerateController::TargetFrameRateFor(uint32_t numerator, uint32_t denominator) {
    const double quotient = static_cast<double>(numerator) / static_cast<double>(denominator);
    // Division by zero gives infinity or NaN here, not a crash. A rate of 1/2 is 0.5, which would
    // truncate to 0, so it falls back to 60. The upper bound keeps the cast to int defined.
    if (!std::isfinite(quotient) || quotient < 1.0 ||
        quotient >= static_cast<double>(std::numeric_limits<int>::max())) {
        return FallbackFrameRate;
    }
    return static_cast<int>(std::trunc(quotient));
}

void FramerateController::Awake() {
    const Engine::RefreshRate rate = Engine::Screen::CurrentRefreshRate();
    const int target = TargetFrameRateFor(rate.Numerator, rate.Denominator);
    Engine::Application::SetTargetFrameRate(target);
    spdlog::info("target frame rate {} (screen reports {}/{})", target, rate.Numerator,
                 rate.Denominator);
}

}  // namespace ProjectGrimhalde
