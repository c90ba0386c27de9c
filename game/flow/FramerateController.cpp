/*
 * Turns the screen's reported refresh rate into the engine's target frame rate, with the battery
 * saver as an upper limit.
 */
#include "game/flow/FramerateController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>

#include "engine/core/Clock.h"
#include "engine/input/Screen.h"
#include "game/flow/GameOptions.h"

namespace ProjectGrimhalde {

int FramerateController::TargetFrameRateFor(uint32_t numerator, uint32_t denominator) {
    // Dividing as doubles makes a zero denominator give infinity or NaN, which isfinite catches,
    // where an integer division would be undefined.
    const double quotient = static_cast<double>(numerator) / static_cast<double>(denominator);
    // The bounds keep the cast below in range and its result at least 1: 60000/1001 gives 59,
    // while 1/2 would truncate to 0 and so gives 60.
    if (!std::isfinite(quotient) || quotient < 1.0 ||
        quotient >= static_cast<double>(std::numeric_limits<int>::max())) {
        return FallbackFrameRate;
    }
    return static_cast<int>(std::trunc(quotient));
}

int FramerateController::ApplyTargetFrameRate() {
    const Engine::RefreshRate rate = Engine::Screen::CurrentRefreshRate();
    int target = TargetFrameRateFor(rate.Numerator, rate.Denominator);
    if (GameOptions::Current().BatterySaver) {
        // Caps the fallback rate as well.
        target = std::min(target, PlayerOptions::BatterySaverFrameRate);
    }
    if (target != Engine::Application::TargetFrameRate()) {
        spdlog::info("target frame rate {} (screen reports {}/{}{})", target, rate.Numerator,
                     rate.Denominator,
                     GameOptions::Current().BatterySaver ? ", battery saver" : "");
    }
    Engine::Application::SetTargetFrameRate(target);
    return target;
}

void FramerateController::Awake() {
    ApplyTargetFrameRate();
}

}  // namespace ProjectGrimhalde
