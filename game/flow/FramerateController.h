#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace ProjectGrimhalde {

/// On creation, sets the target frame rate once from the screen's refresh rate (numerator over
/// denominator, truncated toward zero: 59.94 gives 59). A rate the screen does not report (a
/// zero denominator, a non-finite quotient, or 0 as a virtual X server says) gives 60. The
/// player's battery saver holds it at PlayerOptions::BatterySaverFrameRate at most.
class FramerateController : public Engine::Component {
    ENGINE_OBJECT(FramerateController, Engine::Component)
public:
    /// The frame rate used when the screen does not say.
    static constexpr int FallbackFrameRate = 60;
    static int TargetFrameRateFor(uint32_t numerator, uint32_t denominator);
    /// Sets the target from the screen and the options in effect; returns it.
    static int ApplyTargetFrameRate();

protected:
    void Awake() override;
};

}  // namespace ProjectGrimhalde
