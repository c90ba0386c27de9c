#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Math.h"

namespace Engine {

/// Authored colors are sRGB-encoded, as a color picker shows them; the renderer shades in
/// linear light. Alpha stays as it is.
class RenderColor {
public:
    static glm::vec4 ToLinear(const Color& srgb);
};

}  // namespace Engine
