#pragma once

// A look drag on the right half of the screen for one second in every three (at 60 frames a
// second), as a thumb looking around while walking would make.

#include <cmath>

#include <glm/glm.hpp>

#include "engine/input/InputSystem.h"

namespace GrimhaldeBench {

/// Injects this frame's part of the drag; `frame` counts the benchmark's frames from 0.
inline void InjectLookDrag(Engine::InputSystem& input, int frame) {
    const glm::vec2 screen(input.ScreenSize());
    const int phase = frame % 180;
    if (phase == 0) {
        input.InjectTouch(0, Engine::TouchPhase::Began, {screen.x * 0.75f, screen.y * 0.5f});
    } else if (phase < 60) {
        input.InjectTouch(0, Engine::TouchPhase::Moved,
                          {screen.x * 0.75f + 3.0f * static_cast<float>(phase),
                           screen.y * 0.5f + std::sin(phase * 0.1f) * 40.0f});
    } else if (phase == 60) {
        input.InjectTouch(0, Engine::TouchPhase::Ended, {screen.x * 0.9f, screen.y * 0.5f});
    }
}

}  // namespace GrimhaldeBench
