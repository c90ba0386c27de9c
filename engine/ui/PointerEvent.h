#pragma once

#include <glm/vec2.hpp>

namespace Engine {

/// One touch as a widget sees it.
struct PointerEvent {
    int FingerId = 0;
    /// In the units of the widget's canvas, from its bottom-left corner.
    glm::vec2 Position{0.0f};
    /// Canvas units moved since the previous frame.
    glm::vec2 Delta{0.0f};
    /// Screen pixels, y up.
    glm::vec2 ScreenPosition{0.0f};
};

}  // namespace Engine
