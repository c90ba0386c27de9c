#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Touch.h"

namespace Engine {

class InputSystem;

/// Read access to the current world's InputSystem from game code. Without one (a world built
/// without input), there are no touches and the axes rest at 0.
class Input {
public:
    /// The InputSystem of World::Current(), or nullptr.
    static InputSystem* System();
    static int TouchCount();
    /// The touch at `index` in landing order; an empty touch when out of range.
    static Touch GetTouch(int index);
    static std::vector<Touch> Touches();
    /// Keys, left stick or script override; see InputSystem::MovementAxes.
    static glm::vec2 MovementAxes();
};

}  // namespace Engine
