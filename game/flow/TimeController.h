#pragma once

namespace ProjectGrimhalde {

/// The game's two time-scale settings. Never instantiated.
class TimeController {
public:
    TimeController() = delete;

    /// Time scale 0: waits, scheduled calls and physics stand still; updates and clicks go on.
    static void FreezeTime();
    /// Time scale back to normal (1).
    static void NormilizeTime();

private:
    static constexpr float _normalizedTimeScale = 1.0f;
};

}  // namespace ProjectGrimhalde
