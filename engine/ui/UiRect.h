#pragma once

#include <glm/vec2.hpp>

namespace Engine {

/// An axis-aligned rectangle: its bottom-left corner and its size (y grows upwards).
struct UiRect {
    glm::vec2 Min{0.0f};
    glm::vec2 Size{0.0f};

    glm::vec2 Max() const { return Min + Size; }
    glm::vec2 Centre() const { return Min + Size * 0.5f; }
    /// Edges included, so a point on the border of two touching rectangles is in both.
    bool Contains(const glm::vec2& point) const {
        return point.x >= Min.x && point.y >= Min.y && point.x <= Min.x + Size.x &&
               point.y <= Min.y + Size.y;
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace Engine
